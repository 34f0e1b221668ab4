/*
 * Draws a list of meshes once per call into three colour images and a depth image, so that a ray
 * trace recorded after it can read the colour images as storage images. The constructor builds the
 * images, then the render pass, the framebuffer and the pipeline, since each later object refers
 * to earlier ones. Record only writes commands, and the caller owns the command buffer and submits
 * it. The order of kImageFormats runs through everything: image, attachment, colour reference and
 * returned view share one index.
 */
#include "MinimalGBufferPass.h"

// SPIR-V of the G-buffer shaders, compiled by the build.
#include "minimal_gbuffer_frag.h"
#include "minimal_gbuffer_vert.h"

namespace RendererBenchmarks
{
using namespace ZelvarEngine::Rendering::Vulkan;

namespace
{
// Position, normal and mask, in the order GetViews returns them. The first two hold four floats
// per pixel, the mask one unsigned integer. An entry added here also needs a larger m_images,
// framebuffer list, clear list and GetViews.
constexpr std::array<VkFormat, 3> kImageFormats{VK_FORMAT_R32G32B32A32_SFLOAT, VK_FORMAT_R32G32B32A32_SFLOAT,
                                                VK_FORMAT_R32_UINT};
constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;
}  // namespace

// Members are initialised in the order of their declaration, so m_meshes is built from the filled
// m_draws and not from the emptied parameter. Keep m_draws declared ahead of m_meshes.
MinimalGBufferPass::MinimalGBufferPass(const MinimalDevice& device, VkExtent2D extent,
                                       std::vector<MinimalDraw> draws)
    : m_device(device),
      m_extent(extent),
      m_draws(std::move(draws)),
      m_meshes(CreateMeshBuffers(device, m_draws))
{
    for (size_t image = 0; image < m_images.size(); ++image)
    {
        m_images[image] = CreateImage(m_device, m_extent, kImageFormats[image],
                                      VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_STORAGE_BIT |
                                          VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
                                      VK_IMAGE_ASPECT_COLOR_BIT);
    }
    m_depth = CreateImage(m_device, m_extent, kDepthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                          VK_IMAGE_ASPECT_DEPTH_BIT);
    // The framebuffer and the pipeline are both created against this render pass, so it has to
    // come first.
    CreateRenderPass();
    // The views follow the attachment order of CreateRenderPass: colours at 0 to 2, depth at 3.
    const std::array<VkImageView, 4> attachments{m_images[0].view.Get(), m_images[1].view.Get(),
                                                 m_images[2].view.Get(), m_depth.view.Get()};
    m_framebuffer = CreateFramebuffer(m_device, m_renderPass.Get(), attachments, m_extent);
    CreatePipeline();
}

// The handles stay owned by this pass, so whoever keeps them must not outlive it.
std::vector<VkImageView> MinimalGBufferPass::GetViews() const
{
    return {m_images[0].view.Get(), m_images[1].view.Get(), m_images[2].view.Get()};
}

void MinimalGBufferPass::CreateRenderPass()
{
    // Each attachment cleared and written anew every frame.
    const auto attachment = [](VkFormat format, VkAttachmentStoreOp store, VkImageLayout finalLayout)
    {
        // The undefined initial layout lets the old contents be dropped, which the clear makes
        // harmless, and it suits a newly created image as well as one left in its final layout by
        // the last frame.
        return VkAttachmentDescription{.format = format,
                                       .samples = VK_SAMPLE_COUNT_1_BIT,
                                       .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
                                       .storeOp = store,
                                       .stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE,
                                       .stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
                                       .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
                                       .finalLayout = finalLayout};
    };
    std::vector<VkAttachmentDescription> attachments;
    std::vector<VkAttachmentReference> colors;
    for (VkFormat format : kImageFormats)
    {
        // The size is read before the push below, so it is the index of the attachment about to be
        // added: 0, 1, 2, and then 3 for the depth.
        colors.push_back(
            {static_cast<uint32_t>(attachments.size()), VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL});
        attachments.push_back(attachment(format, VK_ATTACHMENT_STORE_OP_STORE, VK_IMAGE_LAYOUT_GENERAL));
    }
    const VkAttachmentReference depth{static_cast<uint32_t>(attachments.size()),
                                      VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    // Depth serves only the tests inside this pass, so its contents need not be stored.
    attachments.push_back(attachment(kDepthFormat, VK_ATTACHMENT_STORE_OP_DONT_CARE,
                                     VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL));
    // The trace reads what the pass wrote.
    const VkSubpassDependency toTrace{
        .srcSubpass = 0,
        .dstSubpass = VK_SUBPASS_EXTERNAL,
        .srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
        .dstStageMask = VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR,
        .srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
        .dstAccessMask = VK_ACCESS_SHADER_READ_BIT,
    };
    // The dependency makes the colour writes visible to ray-tracing shaders, so Record ends
    // without a barrier of its own.
    m_renderPass = CreateMeshRenderPass(m_device, attachments, colors, depth, {&toTrace, 1});
}

void MinimalGBufferPass::CreatePipeline()
{
    // The two matrices take 128 bytes, the smallest push-constant limit that Vulkan guarantees, so
    // a further field could fail on some devices.
    const VkPushConstantRange pushRange{VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(DrawBlock)};
    const VkPipelineLayoutCreateInfo layoutInfo{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
        .pushConstantRangeCount = 1,
        .pPushConstantRanges = &pushRange,
    };
    m_pipelineLayout = Created<OwnedPipelineLayout>(vkCreatePipelineLayout, m_device.device, layoutInfo,
                                                    "G-buffer pipeline layout");
    m_pipeline = CreateMeshPipeline(
        m_device,
        {{kMinimalGBufferVertex, sizeof kMinimalGBufferVertex, "main", VK_SHADER_STAGE_VERTEX_BIT},
         {kMinimalGBufferFragment, sizeof kMinimalGBufferFragment, "main", VK_SHADER_STAGE_FRAGMENT_BIT}},
        m_pipelineLayout.Get(), m_renderPass.Get(), static_cast<uint32_t>(kImageFormats.size()));
}

void MinimalGBufferPass::Record(VkCommandBuffer commandBuffer, const ZelvarEngine::Camera& camera) const
{
    std::array<VkClearValue, 4> clear{};
    // Entry 3 is the depth, cleared to the far end of the range. The colours stay at zero bits,
    // which read as zero in the float images and in the integer mask alike.
    clear[3].depthStencil = {1.0f, 0};
    BeginMeshPass(commandBuffer, {m_renderPass.Get(), m_framebuffer.Get(), m_extent}, clear, m_pipeline.Get(),
                  m_meshes);
    // Vulkan's clip space points y down.
    ZelvarEngine::Matrix4 projection = camera.GetProjectionMatrix();
    projection(1, 1) = -projection(1, 1);
    DrawBlock block{projection * camera.ViewMatrix(), {}};
    for (size_t i = 0; i < m_draws.size(); ++i)
    {
        block.model = m_draws[i].transform->Matrix();
        // The values are copied into the command buffer at this call, so the same block can be
        // refilled for the next mesh. Only the model part changes between draws.
        vkCmdPushConstants(commandBuffer, m_pipelineLayout.Get(), VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof block,
                           &block);
        // All meshes share one vertex and one index buffer; the draw's own offsets pick out its
        // mesh.
        vkCmdDrawIndexed(commandBuffer, m_draws[i].mesh->GetIndexCount(), 1, m_meshes.firstIndices[i],
                         m_meshes.vertexOffsets[i], 0);
    }
    vkCmdEndRenderPass(commandBuffer);
}
}  // namespace RendererBenchmarks
