/*
 * Traces the scene into a float image and blits that onto the swapchain image for presentation.
 * The presenter calls Record with the command buffer and the index of the image to fill. Record
 * moves both images through the layouts each step needs: the trace writes in the general layout,
 * the blit reads and writes in the transfer layouts, and the target ends ready to present.
 */
#include "MinimalTraceLoop.h"

// SPIR-V of the camera-ray generation shader, compiled by the build.
#include "minimal_trace_rgen.h"

namespace RendererBenchmarks
{
namespace
{
constexpr VkFormat kOutputFormat = VK_FORMAT_R32G32B32A32_SFLOAT;
}  // namespace

// The tracer is given the view of m_output, so m_output must stay declared ahead of it. The
// swapchain images need only transfer usage, as the blit alone writes them.
MinimalTraceLoop::MinimalTraceLoop(const MinimalDevice& device, VkExtent2D extent,
                                   const std::vector<MinimalDraw>& instances,
                                   std::shared_ptr<const ZelvarEngine::Camera> camera)
    : m_extent(extent),
      m_camera(std::move(camera)),
      m_presenter(device, extent, VK_IMAGE_USAGE_TRANSFER_DST_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT),
      m_output(CreateImage(device, extent, kOutputFormat,
                           VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
                           VK_IMAGE_ASPECT_COLOR_BIT)),
      m_tracer(device, instances,
               {kMinimalTraceRayGen, sizeof kMinimalTraceRayGen, "main", VK_SHADER_STAGE_RAYGEN_BIT_KHR},
               {m_output.view.Get()})
{
}

MinimalTraceLoop::~MinimalTraceLoop()
{
    // The members are destroyed after this body, when the queue no longer uses them.
    vkQueueWaitIdle(m_presenter.GetQueue());
}

void MinimalTraceLoop::Record(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    const VkImage output = m_output.image.Get();
    // The source half names the last frame's blit, which read this image. Its old contents are
    // dropped.
    ImageBarrier(commandBuffer, output, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_GENERAL,
                 VK_ACCESS_TRANSFER_READ_BIT, VK_ACCESS_SHADER_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR);
    m_tracer.Record(commandBuffer, m_extent, *m_camera);

    const VkImage target = m_presenter.GetImages()[imageIndex];
    ImageBarrier(commandBuffer, output, VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                 VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                 VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR, VK_PIPELINE_STAGE_TRANSFER_BIT);
    // The blit covers the whole target, so what it held is not kept, and there is no earlier write
    // to make available, hence the access mask of 0.
    ImageBarrier(commandBuffer, target, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                 VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_TRANSFER_BIT);
    const auto width = static_cast<int32_t>(m_extent.width);
    const auto height = static_cast<int32_t>(m_extent.height);
    // Both regions have the same size, so each pixel maps to exactly one. A blit converts from the
    // float format to the swapchain's, which a plain image copy would not do.
    const VkImageBlit blit{
        .srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
        .srcOffsets = {{0, 0, 0}, {width, height, 1}},
        .dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
        .dstOffsets = {{0, 0, 0}, {width, height, 1}},
    };
    vkCmdBlitImage(commandBuffer, output, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_NEAREST);
    // No later command in this buffer touches the target, so the destination access is empty.
    ImageBarrier(commandBuffer, target, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                 VK_ACCESS_TRANSFER_WRITE_BIT, 0, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
}

void MinimalTraceLoop::RenderFrame()
{
    m_presenter.Frame([this](VkCommandBuffer commandBuffer, uint32_t imageIndex)
                      { Record(commandBuffer, imageIndex); });
}
}  // namespace RendererBenchmarks
