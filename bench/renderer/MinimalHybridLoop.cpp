/*
 * Records a hybrid frame into one command buffer: the G-buffer of the reflective meshes, a trace
 * that writes the reflection image, then the raster loop's main pass. RenderFrame hands the first
 * two steps to the raster loop as a callback, so that loop keeps control of recording, submission
 * and presentation. The tracer is bound once to the images of the other members, which must
 * therefore exist before it.
 */
#include "MinimalHybridLoop.h"

// SPIR-V of the reflection ray generation shader, compiled by the build.
#include "minimal_reflection_rgen.h"

namespace RendererBenchmarks
{
namespace
{
constexpr VkFormat kReflectionFormat = VK_FORMAT_R32G32B32A32_SFLOAT;

// The reflection image, then the G-buffer's images: the trace's storage images in binding order.
std::vector<VkImageView> TraceImages(const MinimalImage& reflections, const MinimalGBufferPass& gBuffer)
{
    // With three G-buffer views the list has four entries: reflections at 0, position at 1, normal
    // at 2, mask at 3.
    std::vector<VkImageView> images{reflections.view.Get()};
    for (VkImageView view : gBuffer.GetViews())
    {
        images.push_back(view);
    }
    return images;
}
}  // namespace

// TraceImages reads m_reflections and m_gBuffer, so both must stay declared ahead of m_tracer.
MinimalHybridLoop::MinimalHybridLoop(const MinimalDevice& device, VkExtent2D extent,
                                     std::unique_ptr<MinimalRasterLoop> mainPass,
                                     std::vector<MinimalDraw> reflective,
                                     const std::vector<MinimalDraw>& traced,
                                     std::shared_ptr<const ZelvarEngine::Camera> camera)
    : m_device(device.device),
      m_extent(extent),
      m_camera(std::move(camera)),
      m_mainPass(std::move(mainPass)),
      m_gBuffer(device, extent, std::move(reflective)),
      m_reflections(CreateImage(device, extent, kReflectionFormat,
                                VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
                                VK_IMAGE_ASPECT_COLOR_BIT)),
      m_tracer(
          device, traced,
          {kMinimalReflectionRayGen, sizeof kMinimalReflectionRayGen, "main", VK_SHADER_STAGE_RAYGEN_BIT_KHR},
          TraceImages(m_reflections, m_gBuffer))
{
}

MinimalHybridLoop::~MinimalHybridLoop()
{
    // This runs before the members are destroyed, so no submitted work still uses their images or
    // pipelines.
    vkDeviceWaitIdle(m_device);
}

void MinimalHybridLoop::RecordReflections(VkCommandBuffer commandBuffer)
{
    m_gBuffer.Record(commandBuffer, *m_camera);
    const VkImage reflections = m_reflections.image.Get();
    // The source stage is the one the last barrier below hands the image to. Starting from the
    // undefined layout drops the previous frame's reflections.
    ImageBarrier(commandBuffer, reflections, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_GENERAL,
                 VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_SHADER_WRITE_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                 VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR);
    m_tracer.Record(commandBuffer, m_extent, *m_camera);
    // The reflections made ready for sampling in the main pass, as a reflective material would.
    ImageBarrier(commandBuffer, reflections, VK_IMAGE_LAYOUT_GENERAL,
                 VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_SHADER_WRITE_BIT,
                 VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR,
                 VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
}

void MinimalHybridLoop::RenderFrame()
{
    // The callback runs before the main render pass begins, as neither another render pass nor a
    // trace may be recorded inside one.
    m_mainPass->RenderFrame([this](VkCommandBuffer commandBuffer) { RecordReflections(commandBuffer); });
}
}  // namespace RendererBenchmarks
