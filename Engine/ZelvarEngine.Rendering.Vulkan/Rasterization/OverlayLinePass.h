// Draws an editor view's overlay lines (ground grid, selection outline, gizmo, axis indicator)
// inside its scene pass after the entities, through the scene's camera: first the depth-tested
// lines, hidden where the scene is nearer but leaving its depth as it was, then the on-top lines
// over everything. Lines are one pixel wide and opaque in their own colour (alpha is ignored).
// The program and its two pipelines are made the first time there are lines to draw, so a view
// without overlay costs nothing.
#pragma once

#include "Core/PipelineCache.h"
#include "Rasterization/OverlayLineVertices.h"
#include "Rasterization/SPIRVRasterizationProgram.h"

#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>

#include <vulkan/vulkan.h>

#include <memory>
#include <optional>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
class OverlayLinePass
{
public:
    OverlayLinePass(VkDevice device, PipelineCache& pipelines) : m_device(device), m_pipelines(&pipelines) {}

    // Kept for every following frame until replaced.
    void SetLines(OverlayLines lines);
    // Before a frame: writes the lines set since the last frame and, when there are any, makes the
    // program and the pipelines for `renderPass` on first need (a failure is logged once).
    void Prepare(const VulkanBufferFactory& factory, VkRenderPass renderPass);
    // Inside the render pass Prepare was given; records nothing without lines.
    void Record(VkCommandBuffer commandBuffer, const Matrix4& viewProjection) const;

    const OverlayLineVertices& GetVertices() const { return m_vertices; }

private:
    bool CreatePipelines(VkRenderPass renderPass);
    void DrawRange(VkCommandBuffer commandBuffer, const PipelineCache::SharedPipeline& pipeline,
                   uint32_t firstVertex, uint32_t vertexCount) const;

    VkDevice m_device;
    PipelineCache* m_pipelines;
    std::optional<OverlayLines> m_pendingLines;
    OverlayLineVertices m_vertices;
    std::shared_ptr<SPIRVRasterizationProgram> m_program;
    bool m_programFailed = false;
    VkRenderPass m_pipelineRenderPass = VK_NULL_HANDLE;
    PipelineCache::SharedPipeline m_depthTested;
    PipelineCache::SharedPipeline m_onTop;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
