// Draws an editor view's overlay lines (ground grid, selection outline, gizmo, axis indicator)
// inside its scene pass after the entities, through the scene's camera: first the depth-tested
// lines, hidden where the scene is nearer but leaving its depth as it was (a line lying on a
// surface shows on it) and fading out with distance when the lines ask for it, then the on-top
// lines over everything. Lines are one pixel wide and opaque in their own colour (alpha is
// ignored). Each frame draws the parts of the lines its camera can show.
// The program and its two pipelines are made the first time there are lines to draw, so a view
// without overlay costs nothing.
#pragma once

#include "Core/Frame/CameraBlock.h"
#include "Core/PipelineCache.h"
#include "Rasterization/OverlayLineProgram.h"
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
    // Before a frame through `camera` (none before a scene's camera is known): writes the parts of
    // the lines the camera shows when the lines or the camera changed and, when there are any,
    // makes the program and the pipelines for `renderPass` on first need (a failure is logged once).
    void Prepare(const VulkanBufferFactory& factory, VkRenderPass renderPass, const CameraBlock* camera);
    // Inside the render pass Prepare was given, through the camera it was given; records nothing
    // without lines.
    void Record(VkCommandBuffer commandBuffer, const CameraBlock& camera) const;

    const OverlayLineVertices& GetVertices() const { return m_vertices; }

private:
    bool CreatePipelines(VkRenderPass renderPass);
    void WriteVertices(const VulkanBufferFactory& factory, const Matrix4& viewProjection);
    void DrawRange(VkCommandBuffer commandBuffer, const PipelineCache::SharedPipeline& pipeline,
                   const OverlayPushBlock& push, uint32_t firstVertex, uint32_t vertexCount) const;

    VkDevice m_device;
    PipelineCache* m_pipelines;
    OverlayLines m_lines;
    bool m_linesChanged = false;
    // The camera the vertices were cut for.
    std::optional<Matrix4> m_writtenViewProjection;
    OverlayLineVertices m_vertices;
    std::shared_ptr<SPIRVRasterizationProgram> m_program;
    bool m_programFailed = false;
    VkRenderPass m_pipelineRenderPass = VK_NULL_HANDLE;
    PipelineCache::SharedPipeline m_depthTested;
    PipelineCache::SharedPipeline m_onTop;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
