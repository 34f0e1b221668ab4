// A hand-written ray tracer to measure the ray-tracing context against: the minimal tracer
// (MinimalTracer.h) over the scene's instances, whose ray generation casts a camera ray per
// pixel into a float image; the image blitted onto the swapchain image and presented, waiting
// for every frame. It uses no renderer code besides the handle owners.
#pragma once

#include "MinimalTracer.h"
#include "MinimalVulkan.h"

#include <ZelvarEngine/Math/Camera.h>

#include <vulkan/vulkan.h>

#include <memory>
#include <vector>

namespace RendererBenchmarks
{
class MinimalTraceLoop
{
public:
    MinimalTraceLoop(const MinimalDevice& device, VkExtent2D extent,
                     const std::vector<MinimalDraw>& instances,
                     std::shared_ptr<const ZelvarEngine::Camera> camera);
    ~MinimalTraceLoop();
    MinimalTraceLoop(const MinimalTraceLoop&) = delete;
    MinimalTraceLoop& operator=(const MinimalTraceLoop&) = delete;

    // Traces one frame, presents it and waits for it.
    void RenderFrame();

private:
    void Record(VkCommandBuffer commandBuffer, uint32_t imageIndex);

    VkExtent2D m_extent;
    std::shared_ptr<const ZelvarEngine::Camera> m_camera;
    MinimalPresenter m_presenter;
    MinimalImage m_output;
    MinimalTracer m_tracer;
};
}  // namespace RendererBenchmarks
