// A hand-written hybrid renderer to measure the hybrid context against, in one command buffer
// per frame: the G-buffer pass of the reflective meshes (MinimalGBufferPass.h), one reflection
// trace from it over the traced instances into a float image (MinimalTracer.h: its own bottom
// and top levels built once, a one-colour hit and a background miss), then the main pass of the
// minimal raster loop, every mesh by one pipeline, presented and waited for. It uses no
// renderer code besides the handle owners.
#pragma once

#include "MinimalGBufferPass.h"
#include "MinimalRasterLoop.h"
#include "MinimalTracer.h"
#include "MinimalVulkan.h"

#include <ZelvarEngine/Math/Camera.h>

#include <vulkan/vulkan.h>

#include <memory>
#include <vector>

namespace RendererBenchmarks
{
class MinimalHybridLoop
{
public:
    // `mainPass` draws the scene; `camera` is the one it sees the scene by.
    MinimalHybridLoop(const MinimalDevice& device, VkExtent2D extent,
                      std::unique_ptr<MinimalRasterLoop> mainPass, std::vector<MinimalDraw> reflective,
                      const std::vector<MinimalDraw>& traced,
                      std::shared_ptr<const ZelvarEngine::Camera> camera);
    ~MinimalHybridLoop();
    MinimalHybridLoop(const MinimalHybridLoop&) = delete;
    MinimalHybridLoop& operator=(const MinimalHybridLoop&) = delete;

    // Draws, traces and presents one frame and waits for it.
    void RenderFrame();

private:
    void RecordReflections(VkCommandBuffer commandBuffer);

    VkDevice m_device;
    VkExtent2D m_extent;
    std::shared_ptr<const ZelvarEngine::Camera> m_camera;
    std::unique_ptr<MinimalRasterLoop> m_mainPass;
    MinimalGBufferPass m_gBuffer;
    MinimalImage m_reflections;
    MinimalTracer m_tracer;
};
}  // namespace RendererBenchmarks
