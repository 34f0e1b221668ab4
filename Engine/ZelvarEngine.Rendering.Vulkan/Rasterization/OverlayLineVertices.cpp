/*
 * Cuts both line lists to the view in one temporary array, depth-tested lines first, and copies
 * the result into the vertex buffer. Reserve makes room before the copy. The counts that tell a
 * pass what to draw are set only after the copy succeeded, so they never describe vertices that
 * were not written.
 */
#include "Rasterization/OverlayLineVertices.h"

#include "Rasterization/OverlayLineClipping.h"
#include "Rasterization/OverlayLineProgram.h"

#include <algorithm>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// Appends the visible part of each line; returns how many vertices were appended.
uint32_t AppendVertices(std::vector<OverlayVertex>& vertices, const std::vector<OverlayLine>& lines,
                        const Matrix4& viewProjection)
{
    // The array may already hold the other list, so the count is the growth and not the total
    // size.
    const size_t before = vertices.size();
    for (const OverlayLine& line : lines)
    {
        if (const std::optional<OverlayLine> visible = ClipToView(line, viewProjection))
        {
            vertices.push_back({visible->from, visible->color});
            vertices.push_back({visible->to, visible->color});
        }
    }
    return static_cast<uint32_t>(vertices.size() - before);
}
}  // namespace

bool OverlayLineVertices::Write(const VulkanBufferFactory& factory, const OverlayLines& lines,
                                const Matrix4& viewProjection)
{
    // Cleared first, so that both early returns below leave nothing to draw.
    m_depthTestedCount = 0;
    m_onTopCount = 0;
    std::vector<OverlayVertex> vertices;
    // An upper bound of two vertices per line: 10 and 5 lines reserve room for 30, and cutting can
    // only lower that.
    vertices.reserve(2 * (lines.depthTested.size() + lines.onTop.size()));
    const uint32_t depthTested = AppendVertices(vertices, lines.depthTested, viewProjection);
    const uint32_t onTop = AppendVertices(vertices, lines.onTop, viewProjection);
    // Having nothing in view counts as success. The buffer and its capacity stay for a later
    // write.
    if (vertices.empty())
    {
        return true;
    }
    // Reserve may replace the buffer, so it has to run before the write.
    if (!Reserve(factory, static_cast<uint32_t>(vertices.size())) ||
        !m_buffer.Write(0, vertices.data(), vertices.size() * sizeof(OverlayVertex)))
    {
        return false;
    }
    m_depthTestedCount = depthTested;
    m_onTopCount = onTop;
    return true;
}

bool OverlayLineVertices::Reserve(const VulkanBufferFactory& factory, uint32_t vertexCount)
{
    if (vertexCount <= m_capacity)
    {
        return true;
    }
    // Doubling keeps a list that grows a little each frame (a drag) from making a buffer per frame.
    const uint32_t capacity = std::max(vertexCount, 2 * m_capacity);
    // With room for 100, a need of 101 makes 200 and a need of 500 makes 500. The old buffer is
    // released first, so the two are not held together, and the zero capacity makes the next call
    // try again if creation fails.
    m_buffer.Reset();
    m_capacity = 0;
    m_buffer = factory.CreateBuffer(
        static_cast<VkDeviceSize>(capacity) * sizeof(OverlayVertex), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT,
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    if (!m_buffer)
    {
        return false;
    }
    m_capacity = capacity;
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
