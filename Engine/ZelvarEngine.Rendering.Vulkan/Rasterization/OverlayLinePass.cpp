/*
 * Holds the latest overlay lines and draws them as two ranges of one vertex buffer, each with its
 * own pipeline. SetLines only stores the lines. Prepare turns them into vertices for the current
 * camera and makes the program and pipelines when there is something to draw. Record, which
 * changes no member, binds, pushes constants and draws from what Prepare left behind. It must
 * therefore follow Prepare, and it relies on the vertex counts and both pipelines to know whether
 * drawing is possible.
 */
#include "Rasterization/OverlayLinePass.h"

#include "Rasterization/OpaquePipeline.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <array>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
constexpr VkVertexInputBindingDescription kVertexBinding{0, sizeof(OverlayVertex),
                                                         VK_VERTEX_INPUT_RATE_VERTEX};
constexpr std::array<VkVertexInputAttributeDescription, 2> kVertexAttributes{{
    {0, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(OverlayVertex, position)},
    {1, 0, VK_FORMAT_R32G32B32A32_SFLOAT, offsetof(OverlayVertex, color)},
}};
// The recipe text is part of the pipeline cache key. Both pipelines share the program and the
// render pass, so these two texts must differ or one pipeline would be returned for the other.
constexpr const char* kDepthTestedRecipe =
    "overlay vertices, line list, depth test less-than without write, blended by alpha";
constexpr const char* kOnTopRecipe = "overlay vertices, line list, no depth test";
}  // namespace

void OverlayLinePass::SetLines(OverlayLines lines)
{
    m_lines = std::move(lines);
    // Vertices depend on the camera as well, so the cutting waits for Prepare. The flag forces a
    // new write even when the camera stands still.
    m_linesChanged = true;
}

void OverlayLinePass::WriteVertices(const VulkanBufferFactory& factory, const Matrix4& viewProjection)
{
    // A failed write is logged only when the lines are new; otherwise each camera move during a
    // memory shortage would log again.
    if (!m_vertices.Write(factory, m_lines, viewProjection) && m_linesChanged)
    {
        Logger::LogError("Scene view: no memory for " +
                         std::to_string(m_lines.depthTested.size() + m_lines.onTop.size()) +
                         " overlay lines, so none is drawn");
    }
    // Stored even after a failed write, so an unmoved camera does not repeat the attempt every
    // frame. New lines or a camera move start the next one.
    m_writtenViewProjection = viewProjection;
    m_linesChanged = false;
}

void OverlayLinePass::Prepare(const VulkanBufferFactory& factory, VkRenderPass renderPass,
                              const CameraBlock* camera)
{
    // Without a camera the changed flag stays set, and the lines are written once a camera
    // arrives.
    if (camera != nullptr)
    {
        const Matrix4 viewProjection = camera->projection * camera->view;
        // The stored matrix is empty before the first write and an empty optional differs from any
        // matrix, so the first camera leads to a write.
        if (m_linesChanged || m_writtenViewProjection != viewProjection)
        {
            WriteVertices(factory, viewProjection);
        }
    }
    // The counts are taken after cutting, so lines wholly outside the view do not cause a compile.
    // A failed compile is not tried again, and an unchanged render pass means that the pipelines
    // still fit.
    if (m_vertices.GetDepthTestedCount() + m_vertices.GetOnTopCount() == 0 || m_programFailed ||
        renderPass == m_pipelineRenderPass)
    {
        return;
    }
    if (!m_program)
    {
        std::string error;
        m_program = CompileOverlayLineProgram(m_device, error);
        if (!m_program)
        {
            m_programFailed = true;
            Logger::LogError(
                "Scene view: the overlay line program failed to compile, so no grid, outline "
                "or gizmo is drawn: " +
                error);
            return;
        }
    }
    // The pass is remembered only when both pipelines exist, so a failed creation is tried again
    // by a later Prepare.
    if (CreatePipelines(renderPass))
    {
        m_pipelineRenderPass = renderPass;
    }
}

bool OverlayLinePass::CreatePipelines(VkRenderPass renderPass)
{
    // The depth-tested lines may fade; the on-top ones are opaque.
    const auto create = [&](const char* recipe, bool depthTest)
    {
        const OpaquePipelineShape shape{
            .vertexBinding = kVertexBinding,
            .vertexAttributes = kVertexAttributes,
            .topology = VK_PRIMITIVE_TOPOLOGY_LINE_LIST,
            .colorAttachmentCount = 1,
            .depthTest = depthTest,
            .depthWrite = false,
            .blendByAlpha = depthTest,
        };
        return m_pipelines->GetOrCreate(
            {m_program, recipe, renderPass, 0},
            [&] { return CreateOpaquePipeline(m_device, *m_program, renderPass, shape); });
    };
    m_depthTested = create(kDepthTestedRecipe, true);
    m_onTop = create(kOnTopRecipe, false);
    return m_depthTested && m_onTop;
}

void OverlayLinePass::Record(VkCommandBuffer commandBuffer, const CameraBlock& camera) const
{
    const uint32_t depthTestedCount = m_vertices.GetDepthTestedCount();
    const uint32_t onTopCount = m_vertices.GetOnTopCount();
    if (depthTestedCount + onTopCount == 0 || !m_depthTested || !m_onTop)
    {
        return;
    }
    const VkBuffer buffer = m_vertices.Get();
    const VkDeviceSize offset = 0;
    vkCmdBindVertexBuffers(commandBuffer, 0, 1, &buffer, &offset);
    OverlayPushBlock push{camera.projection * camera.view, camera.position, m_lines.fadeDistance};
    // The on-top vertices directly follow the depth-tested ones. With 6 and 4 vertices, the first
    // draw covers 0 to 5 and the second starts at 6.
    DrawRange(commandBuffer, m_depthTested, push, 0, depthTestedCount);
    // A fade distance of 0 keeps the shader's alpha at 1, in keeping with the on-top pipeline,
    // which does not blend.
    push.fadeDistance = 0.0f;
    DrawRange(commandBuffer, m_onTop, push, depthTestedCount, onTopCount);
}

void OverlayLinePass::DrawRange(VkCommandBuffer commandBuffer, const PipelineCache::SharedPipeline& pipeline,
                                const OverlayPushBlock& push, uint32_t firstVertex,
                                uint32_t vertexCount) const
{
    if (vertexCount == 0)
    {
        return;
    }
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->Get());
    vkCmdPushConstants(commandBuffer, m_program->GetPipelineLayout(), kOverlayPushStages, 0, sizeof push,
                       &push);
    vkCmdDraw(commandBuffer, vertexCount, 1, firstVertex, 0);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
