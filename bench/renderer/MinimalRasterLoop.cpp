#include "MinimalRasterLoop.h"

#include <ZelvarEngine/Scene/Lights.h>

#include <array>
#include <cstring>
#include <map>

namespace RendererBenchmarks
{
using namespace ZelvarEngine::Rendering::Vulkan;

namespace
{
constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;
// The preview shader's blocks: camera (3 matrices and a position), lights, and per-object matrices.
constexpr VkDeviceSize kCameraBlockSize = 256;
constexpr VkDeviceSize kLightBlockSize = 1024;
constexpr VkDeviceSize kObjectTransformSize = 192;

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
    CreateImageViews();
    CreateRenderPass();
    CreateDepthAndFramebuffers();
    CreateGeometry();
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
    const VkSubpassDescription subpass{
        .pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS,
        .colorAttachmentCount = 1,
        .pColorAttachments = &color,
        .pDepthStencilAttachment = &depth,
    };
    const VkRenderPassCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO,
        .attachmentCount = static_cast<uint32_t>(attachments.size()),
        .pAttachments = attachments.data(),
        .subpassCount = 1,
        .pSubpasses = &subpass,
    };
    m_renderPass =
        Created<OwnedRenderPass>(vkCreateRenderPass, m_device.device, info, "render pass creation");
}

void MinimalRasterLoop::CreateDepthAndFramebuffers()
{
    m_depth = CreateImage(m_device, m_extent, kDepthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                          VK_IMAGE_ASPECT_DEPTH_BIT);

    for (const OwnedImageView& view : m_imageViews)
    {
        const std::array<VkImageView, 2> attachments{view.Get(), m_depth.view.Get()};
        const VkFramebufferCreateInfo info{
            .sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO,
            .renderPass = m_renderPass.Get(),
            .attachmentCount = static_cast<uint32_t>(attachments.size()),
            .pAttachments = attachments.data(),
            .width = m_extent.width,
            .height = m_extent.height,
            .layers = 1,
        };
        m_framebuffers.push_back(
            Created<OwnedFramebuffer>(vkCreateFramebuffer, m_device.device, info, "framebuffer creation"));
    }
}

void MinimalRasterLoop::CreateGeometry()
{
    // Each distinct mesh once; draws of the same mesh share its range.
    std::map<const ZelvarEngine::Mesh*, size_t> firstDrawOf;
    VkDeviceSize vertexBytes = 0;
    VkDeviceSize indexBytes = 0;
    for (size_t i = 0; i < m_draws.size(); ++i)
    {
        if (firstDrawOf.emplace(m_draws[i].mesh.get(), i).second)
        {
            vertexBytes += m_draws[i].mesh->GetVertexCount() * sizeof(ZelvarEngine::Vertex);
            indexBytes += m_draws[i].mesh->GetIndexCount() * sizeof(uint32_t);
        }
    }
    m_vertices = CreateHostBuffer(m_device, vertexBytes, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    m_indices = CreateHostBuffer(m_device, indexBytes, VK_BUFFER_USAGE_INDEX_BUFFER_BIT);
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    for (size_t i = 0; i < m_draws.size(); ++i)
    {
        const ZelvarEngine::Mesh& mesh = *m_draws[i].mesh;
        if (const size_t first = firstDrawOf.at(&mesh); first != i)
        {
            m_vertexOffsets.push_back(m_vertexOffsets[first]);
            m_firstIndices.push_back(m_firstIndices[first]);
            continue;
        }
        mesh.CopyVertexData(static_cast<ZelvarEngine::Vertex*>(m_vertices.mapped) + vertexCount);
        mesh.CopyIndexData(static_cast<uint32_t*>(m_indices.mapped) + indexCount);
        m_vertexOffsets.push_back(static_cast<int32_t>(vertexCount));
        m_firstIndices.push_back(indexCount);
        vertexCount += mesh.GetVertexCount();
        indexCount += mesh.GetIndexCount();
    }
}

void MinimalRasterLoop::CreateUniforms()
{
    VkPhysicalDeviceProperties properties{};
    vkGetPhysicalDeviceProperties(m_device.physicalDevice, &properties);
    m_transformStride = static_cast<uint32_t>(
        RoundUp(kObjectTransformSize, properties.limits.minStorageBufferOffsetAlignment));
    m_cameraBlock = CreateHostBuffer(m_device, kCameraBlockSize, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    m_lights = CreateHostBuffer(m_device, kLightBlockSize, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    m_transforms =
        CreateHostBuffer(m_device, m_transformStride * m_draws.size(), VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);

    // One white light from above, as the editor view has: 10 directional slots, 10 point slots, counts.
    const ZelvarEngine::DirectionalLight light{{1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, -6.0f, 2.0f}, 0.5f};
    std::memset(m_lights.mapped, 0, kLightBlockSize);
    std::memcpy(m_lights.mapped, &light, sizeof light);
    const uint32_t counts[2] = {1, 0};
    std::memcpy(static_cast<std::byte*>(m_lights.mapped) + 800, counts, sizeof counts);

    const std::vector<VkDescriptorSetLayoutBinding> bindings{{
        {0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1, VK_SHADER_STAGE_ALL_GRAPHICS, nullptr},
        {1, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1, VK_SHADER_STAGE_ALL_GRAPHICS, nullptr},
        {2, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, 1, VK_SHADER_STAGE_ALL_GRAPHICS, nullptr},
    }};
    // The material's values are the push constants.
    m_layout =
        CreateLayout(m_device, bindings,
                     {VK_SHADER_STAGE_ALL_GRAPHICS, 0, static_cast<uint32_t>(m_materialValues.size())});
    const std::array<VkDescriptorBufferInfo, 3> buffers{{{m_cameraBlock.buffer.Get(), 0, kCameraBlockSize},
                                                         {m_lights.buffer.Get(), 0, kLightBlockSize},
                                                         {m_transforms.buffer.Get(), 0, m_transformStride}}};
    std::array<VkWriteDescriptorSet, 3> writes{};
    for (uint32_t i = 0; i < writes.size(); ++i)
    {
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
    const MinimalStages stages =
        CreateStages(m_device, {{reinterpret_cast<const uint32_t*>(vertex.code.data()), vertex.code.size(),
                                 vertex.entry.c_str(), VK_SHADER_STAGE_VERTEX_BIT},
                                {reinterpret_cast<const uint32_t*>(pixel.code.data()), pixel.code.size(),
                                 pixel.entry.c_str(), VK_SHADER_STAGE_FRAGMENT_BIT}});

    const VkVertexInputBindingDescription binding{0, sizeof(ZelvarEngine::Vertex),
                                                  VK_VERTEX_INPUT_RATE_VERTEX};
    const std::array<VkVertexInputAttributeDescription, 3> attributes{{
        {0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
        {1, 0, VK_FORMAT_R32G32_SFLOAT, 12},
        {2, 0, VK_FORMAT_R32G32B32_SFLOAT, 20},
    }};
    const VkPipelineVertexInputStateCreateInfo vertexInput{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
        .vertexBindingDescriptionCount = 1,
        .pVertexBindingDescriptions = &binding,
        .vertexAttributeDescriptionCount = static_cast<uint32_t>(attributes.size()),
        .pVertexAttributeDescriptions = attributes.data(),
    };
    const VkPipelineInputAssemblyStateCreateInfo inputAssembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
        .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST,
    };
    const VkPipelineViewportStateCreateInfo viewport{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
        .viewportCount = 1,
        .scissorCount = 1,
    };
    const VkPipelineRasterizationStateCreateInfo rasterization{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
        .polygonMode = VK_POLYGON_MODE_FILL,
        .cullMode = VK_CULL_MODE_NONE,
        .frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE,
        .lineWidth = 1.0f,
    };
    const VkPipelineMultisampleStateCreateInfo multisample{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
        .rasterizationSamples = VK_SAMPLE_COUNT_1_BIT,
        .minSampleShading = 1.0f,
    };
    const VkPipelineDepthStencilStateCreateInfo depthStencil{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
        .depthTestEnable = VK_TRUE,
        .depthWriteEnable = VK_TRUE,
        .depthCompareOp = VK_COMPARE_OP_LESS,
        .maxDepthBounds = 1.0f,
    };
    const VkPipelineColorBlendAttachmentState blendAttachment{
        .colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                          VK_COLOR_COMPONENT_A_BIT,
    };
    const VkPipelineColorBlendStateCreateInfo colorBlend{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
        .attachmentCount = 1,
        .pAttachments = &blendAttachment,
    };
    const std::array<VkDynamicState, 2> dynamicStates{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    const VkPipelineDynamicStateCreateInfo dynamicState{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
        .dynamicStateCount = static_cast<uint32_t>(dynamicStates.size()),
        .pDynamicStates = dynamicStates.data(),
    };
    const VkGraphicsPipelineCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
        .stageCount = static_cast<uint32_t>(stages.infos.size()),
        .pStages = stages.infos.data(),
        .pVertexInputState = &vertexInput,
        .pInputAssemblyState = &inputAssembly,
        .pViewportState = &viewport,
        .pRasterizationState = &rasterization,
        .pMultisampleState = &multisample,
        .pDepthStencilState = &depthStencil,
        .pColorBlendState = &colorBlend,
        .pDynamicState = &dynamicState,
        .layout = m_layout.pipelineLayout.Get(),
        .renderPass = m_renderPass.Get(),
        .basePipelineIndex = -1,
    };
    VkPipeline pipeline = VK_NULL_HANDLE;
    Check(vkCreateGraphicsPipelines(m_device.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline),
          "pipeline creation");
    m_pipeline = OwnedPipeline(m_device.device, pipeline);
}

void MinimalRasterLoop::WriteFrameData()
{
    const ZelvarEngine::Transform& eye = *m_camera->GetTransform();
    ZelvarEngine::Matrix4 projection = m_camera->GetProjectionMatrix();
    projection(1, 1) = -projection(1, 1);
    const ZelvarEngine::Matrix4 view = m_camera->ViewMatrix();
    const ZelvarEngine::Matrix4 inverseViewProjection = eye.Matrix() * m_camera->GetInverseProjectionMatrix();
    auto* camera = static_cast<std::byte*>(m_cameraBlock.mapped);
    std::memcpy(camera, projection.Data(), 64);
    std::memcpy(camera + 64, inverseViewProjection.Data(), 64);
    std::memcpy(camera + 128, view.Data(), 64);
    std::memcpy(camera + 192, &eye.GetPosition(), 12);

    auto* transforms = static_cast<std::byte*>(m_transforms.mapped);
    for (size_t i = 0; i < m_draws.size(); ++i)
    {
        const ZelvarEngine::Matrix4 model = m_draws[i].transform->Matrix();
        const std::array<ZelvarEngine::Matrix4, 3> element{model, m_draws[i].transform->RotateMatrix(),
                                                           view * model};
        std::memcpy(transforms + i * m_transformStride, element.data(), kObjectTransformSize);
    }
}

void MinimalRasterLoop::Record(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    const std::array<VkClearValue, 2> clear{
        {{.color = {{0.2f, 0.4f, 0.6f, 1.0f}}}, {.depthStencil = {1.0f, 0}}}};
    const VkRenderPassBeginInfo pass{
        .sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO,
        .renderPass = m_renderPass.Get(),
        .framebuffer = m_framebuffers[imageIndex].Get(),
        .renderArea = {{0, 0}, m_extent},
        .clearValueCount = static_cast<uint32_t>(clear.size()),
        .pClearValues = clear.data(),
    };
    vkCmdBeginRenderPass(commandBuffer, &pass, VK_SUBPASS_CONTENTS_INLINE);
    const VkViewport viewport{
        0.0f, 0.0f, static_cast<float>(m_extent.width), static_cast<float>(m_extent.height), 0.0f, 1.0f};
    const VkRect2D scissor{{0, 0}, m_extent};
    vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, m_pipeline.Get());
    const VkDeviceSize offset = 0;
    vkCmdBindVertexBuffers(commandBuffer, 0, 1, m_vertices.buffer.GetAddress(), &offset);
    vkCmdBindIndexBuffer(commandBuffer, m_indices.buffer.Get(), 0, VK_INDEX_TYPE_UINT32);
    vkCmdPushConstants(commandBuffer, m_layout.pipelineLayout.Get(), VK_SHADER_STAGE_ALL_GRAPHICS, 0,
                       static_cast<uint32_t>(m_materialValues.size()), m_materialValues.data());
    for (size_t i = 0; i < m_draws.size(); ++i)
    {
        const std::array<uint32_t, 3> dynamicOffsets{0, 0, static_cast<uint32_t>(i * m_transformStride)};
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, m_layout.pipelineLayout.Get(),
                                0, 1, &m_layout.set, static_cast<uint32_t>(dynamicOffsets.size()),
                                dynamicOffsets.data());
        vkCmdDrawIndexed(commandBuffer, m_draws[i].mesh->GetIndexCount(), 1, m_firstIndices[i],
                         m_vertexOffsets[i], 0);
    }
    vkCmdEndRenderPass(commandBuffer);
}

void MinimalRasterLoop::RenderFrame()
{
    WriteFrameData();
    m_presenter.Frame([this](VkCommandBuffer commandBuffer, uint32_t imageIndex)
                      { Record(commandBuffer, imageIndex); });
}
}  // namespace RendererBenchmarks
