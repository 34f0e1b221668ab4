/*
 * Draws every mesh with one pipeline into a swapchain image and presents it. The constructor
 * creates all GPU objects up front; a frame then only rewrites the mapped camera and transform
 * buffers and records the pass anew. Those buffers exist once, not once per frame in flight, so
 * RenderFrame relies on the previous frame having finished. Each draw selects its transforms
 * through a dynamic offset into one shared buffer. A caller can add work ahead of the pass through
 * a callback.
 */
#include "MinimalRasterLoop.h"

#include <ZelvarEngine/Scene/Lights.h>

#include <array>
#include <cstring>

namespace RendererBenchmarks
{
using namespace ZelvarEngine::Rendering::Vulkan;

namespace
{
constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;
// The preview shader's blocks: camera (3 matrices and a position), lights, and per-object matrices.
constexpr VkDeviceSize kCameraBlockSize = 256;
constexpr VkDeviceSize kLightBlockSize = 1024;
// Three matrices of 64 bytes each, in the order WriteFrameData copies them.
constexpr VkDeviceSize kObjectTransformSize = 192;

// Integer division drops the remainder, so adding alignment - 1 first rounds up: 192 at alignment
// 256 gives 447 / 256 = 1, so 256, while at alignment 64 it stays 192. The alignment must not be
// zero.
VkDeviceSize RoundUp(VkDeviceSize size, VkDeviceSize alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}
}  // namespace

MinimalRasterLoop::MinimalRasterLoop(const MinimalDevice& device, VkExtent2D extent,
                                     const MinimalShaderStage& vertex, const MinimalShaderStage& pixel,
                                     std::vector<MinimalDraw> draws,
                                     std::shared_ptr<const ZelvarEngine::Camera> camera,
                                     std::vector<uint8_t> materialValues)
    : m_device(device),
      m_extent(extent),
      m_draws(std::move(draws)),
      m_camera(std::move(camera)),
      m_materialValues(std::move(materialValues)),
      m_presenter(device, extent, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
                  VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT)
{
    // The order matters: framebuffers need the image views and the render pass, and the pipeline
    // needs the render pass and the layout that CreateUniforms makes.
    CreateImageViews();
    CreateRenderPass();
    CreateDepthAndFramebuffers();
    m_meshes = CreateMeshBuffers(m_device, m_draws);
    CreateUniforms();
    CreatePipeline(vertex, pixel);
}

MinimalRasterLoop::~MinimalRasterLoop()
{
    // The objects go with their owners, in reverse order of their declaration.
    vkQueueWaitIdle(m_presenter.GetQueue());
}

void MinimalRasterLoop::CreateImageViews()
{
    // One view per swapchain image, in the presenter's order, so that the image index of a frame
    // also selects its framebuffer.
    for (VkImage image : m_presenter.GetImages())
    {
        const VkImageViewCreateInfo viewInfo{
            .sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
            .image = image,
            .viewType = VK_IMAGE_VIEW_TYPE_2D,
            .format = m_presenter.GetFormat(),
            .subresourceRange = {.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT, .levelCount = 1, .layerCount = 1},
        };
        m_imageViews.push_back(
            Created<OwnedImageView>(vkCreateImageView, m_device.device, viewInfo, "image view creation"));
    }
}

void MinimalRasterLoop::CreateRenderPass()
{
    // Attachment 0 is the swapchain image, left ready to present so that no barrier has to follow
    // the pass. Attachment 1 is the depth, which nobody reads afterwards.
    const std::array<VkAttachmentDescription, 2> attachments{{
        {.format = m_presenter.GetFormat(),
         .samples = VK_SAMPLE_COUNT_1_BIT,
         .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
         .storeOp = VK_ATTACHMENT_STORE_OP_STORE,
         .stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE,
         .stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
         .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
         .finalLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR},
        {.format = kDepthFormat,
         .samples = VK_SAMPLE_COUNT_1_BIT,
         .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
         .storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
         .stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE,
         .stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
         .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
         .finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL},
    }};
    const VkAttachmentReference color{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    const VkAttachmentReference depth{1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    m_renderPass = CreateMeshRenderPass(m_device, attachments, {&color, 1}, depth, {});
}

void MinimalRasterLoop::CreateDepthAndFramebuffers()
{
    m_depth = CreateImage(m_device, m_extent, kDepthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                          VK_IMAGE_ASPECT_DEPTH_BIT);

    // The framebuffers share a single depth image, which works because only one frame is in
    // progress at a time.
    for (const OwnedImageView& view : m_imageViews)
    {
        const std::array<VkImageView, 2> attachments{view.Get(), m_depth.view.Get()};
        m_framebuffers.push_back(CreateFramebuffer(m_device, m_renderPass.Get(), attachments, m_extent));
    }
}

void MinimalRasterLoop::CreateUniforms()
{
    VkPhysicalDeviceProperties properties{};
    vkGetPhysicalDeviceProperties(m_device.physicalDevice, &properties);
    // Vulkan requires a dynamic storage buffer offset to be a multiple of this device limit, so
    // the elements may lie further apart than their 192 bytes.
    m_transformStride = static_cast<uint32_t>(
        RoundUp(kObjectTransformSize, properties.limits.minStorageBufferOffsetAlignment));
    m_cameraBlock = CreateHostBuffer(m_device, kCameraBlockSize, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    m_lights = CreateHostBuffer(m_device, kLightBlockSize, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    m_transforms =
        CreateHostBuffer(m_device, m_transformStride * m_draws.size(), VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);

    // One white light from above, as the editor view has: 10 directional slots, 10 point slots, counts.
    const ZelvarEngine::DirectionalLight light{{1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, -6.0f, 2.0f}, 0.5f};
    // Zeroing first leaves the unused light slots and the rest of the block defined. The lights
    // are written only here and stay the same for every frame.
    std::memset(m_lights.mapped, 0, kLightBlockSize);
    std::memcpy(m_lights.mapped, &light, sizeof light);
    const uint32_t counts[2] = {1, 0};
    // The counts follow the light slots at byte 800: one directional light, no point lights.
    std::memcpy(static_cast<std::byte*>(m_lights.mapped) + 800, counts, sizeof counts);

    // Dynamic descriptors take their offset at bind time, so one set serves all meshes without
    // being updated between draws.
    const std::vector<VkDescriptorSetLayoutBinding> bindings{{
        {0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1, VK_SHADER_STAGE_ALL_GRAPHICS, nullptr},
        {1, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1, VK_SHADER_STAGE_ALL_GRAPHICS, nullptr},
        {2, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, 1, VK_SHADER_STAGE_ALL_GRAPHICS, nullptr},
    }};
    // The material's values are the push constants.
    m_layout =
        CreateLayout(m_device, bindings,
                     {VK_SHADER_STAGE_ALL_GRAPHICS, 0, static_cast<uint32_t>(m_materialValues.size())});
    // The transform range is one stride, a window that the dynamic offset moves. With a stride of
    // 256 and three draws, the last window starts at 512 and ends at 768, exactly the buffer's
    // size.
    const std::array<VkDescriptorBufferInfo, 3> buffers{{{m_cameraBlock.buffer.Get(), 0, kCameraBlockSize},
                                                         {m_lights.buffer.Get(), 0, kLightBlockSize},
                                                         {m_transforms.buffer.Get(), 0, m_transformStride}}};
    std::array<VkWriteDescriptorSet, 3> writes{};
    for (uint32_t i = 0; i < writes.size(); ++i)
    {
        // The type is taken from the binding list that made the layout, so the two cannot
        // disagree.
        writes[i] = {
            .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
            .dstSet = m_layout.set,
            .dstBinding = i,
            .descriptorCount = 1,
            .descriptorType = bindings[i].descriptorType,
            .pBufferInfo = &buffers[i],
        };
    }
    vkUpdateDescriptorSets(m_device.device, static_cast<uint32_t>(writes.size()), writes.data(), 0, nullptr);
}

void MinimalRasterLoop::CreatePipeline(const MinimalShaderStage& vertex, const MinimalShaderStage& pixel)
{
    // SPIR-V consists of 32-bit words, hence the casts, while the sizes stay in bytes.
    m_pipeline = CreateMeshPipeline(m_device,
                                    {{reinterpret_cast<const uint32_t*>(vertex.code.data()),
                                      vertex.code.size(), vertex.entry.c_str(), VK_SHADER_STAGE_VERTEX_BIT},
                                     {reinterpret_cast<const uint32_t*>(pixel.code.data()), pixel.code.size(),
                                      pixel.entry.c_str(), VK_SHADER_STAGE_FRAGMENT_BIT}},
                                    m_layout.pipelineLayout.Get(), m_renderPass.Get(), 1);
}

// Writes straight into mapped memory that the GPU reads, so it must not run while a frame is still
// being drawn.
void MinimalRasterLoop::WriteFrameData()
{
    const ZelvarEngine::Transform& eye = *m_camera->GetTransform();
    ZelvarEngine::Matrix4 projection = m_camera->GetProjectionMatrix();
    projection(1, 1) = -projection(1, 1);
    const ZelvarEngine::Matrix4 view = m_camera->ViewMatrix();
    // The eye's own matrix serves as the inverse of the view, so nothing is inverted here. The
    // inverse projection comes from the camera and is without the y flip above.
    const ZelvarEngine::Matrix4 inverseViewProjection = eye.Matrix() * m_camera->GetInverseProjectionMatrix();
    auto* camera = static_cast<std::byte*>(m_cameraBlock.mapped);
    // The camera block holds the projection at 0, the inverse view-projection at 64, the view at
    // 128 and the eye position at 192, ending at byte 204 of 256.
    std::memcpy(camera, projection.Data(), 64);
    std::memcpy(camera + 64, inverseViewProjection.Data(), 64);
    std::memcpy(camera + 128, view.Data(), 64);
    std::memcpy(camera + 192, &eye.GetPosition(), 12);

    auto* transforms = static_cast<std::byte*>(m_transforms.mapped);
    for (size_t i = 0; i < m_draws.size(); ++i)
    {
        const ZelvarEngine::Matrix4 model = m_draws[i].transform->Matrix();
        // The element is the model matrix, the rotation alone and the model-view matrix; the
        // shader reads them by position, so the order is fixed.
        const std::array<ZelvarEngine::Matrix4, 3> element{model, m_draws[i].transform->RotateMatrix(),
                                                           view * model};
        std::memcpy(transforms + i * m_transformStride, element.data(), kObjectTransformSize);
    }
}

void MinimalRasterLoop::RecordMainPass(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    // Clear values go by attachment index: colour first, then depth at the far end.
    const std::array<VkClearValue, 2> clear{
        {{.color = {{0.2f, 0.4f, 0.6f, 1.0f}}}, {.depthStencil = {1.0f, 0}}}};
    BeginMeshPass(commandBuffer, {m_renderPass.Get(), m_framebuffers[imageIndex].Get(), m_extent}, clear,
                  m_pipeline.Get(), m_meshes);
    // The size must equal the push-constant range declared in CreateUniforms, and Vulkan wants it
    // non-zero and a multiple of 4. One push before the loop serves all draws.
    vkCmdPushConstants(commandBuffer, m_layout.pipelineLayout.Get(), VK_SHADER_STAGE_ALL_GRAPHICS, 0,
                       static_cast<uint32_t>(m_materialValues.size()), m_materialValues.data());
    for (size_t i = 0; i < m_draws.size(); ++i)
    {
        // One offset per dynamic binding, in binding order. Camera and lights stay at 0; with a
        // stride of 256, the third mesh reads its transforms from 512.
        const std::array<uint32_t, 3> dynamicOffsets{0, 0, static_cast<uint32_t>(i * m_transformStride)};
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, m_layout.pipelineLayout.Get(),
                                0, 1, &m_layout.set, static_cast<uint32_t>(dynamicOffsets.size()),
                                dynamicOffsets.data());
        vkCmdDrawIndexed(commandBuffer, m_draws[i].mesh->GetIndexCount(), 1, m_meshes.firstIndices[i],
                         m_meshes.vertexOffsets[i], 0);
    }
    vkCmdEndRenderPass(commandBuffer);
}

void MinimalRasterLoop::RenderFrame(const std::function<void(VkCommandBuffer)>& beforeMainPass)
{
    WriteFrameData();
    m_presenter.Frame(
        [&](VkCommandBuffer commandBuffer, uint32_t imageIndex)
        {
            // The default argument gives an empty function, and calling that would throw
            // std::bad_function_call.
            if (beforeMainPass)
            {
                beforeMainPass(commandBuffer);
            }
            RecordMainPass(commandBuffer, imageIndex);
        });
}
}  // namespace RendererBenchmarks
