#include "Rasterization/OverlayLineVertices.h"

#include "Rasterization/OverlayLineProgram.h"

#include <algorithm>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
void AppendVertices(std::vector<OverlayVertex>& vertices, const std::vector<OverlayLine>& lines)
{
    for (const OverlayLine& line : lines)
    {
        vertices.push_back({line.from, line.color});
        vertices.push_back({line.to, line.color});
    }
}
}  // namespace

bool OverlayLineVertices::Write(const VulkanBufferFactory& factory, const OverlayLines& lines)
{
    m_depthTestedCount = 0;
    m_onTopCount = 0;
    std::vector<OverlayVertex> vertices;
    vertices.reserve(2 * (lines.depthTested.size() + lines.onTop.size()));
    AppendVertices(vertices, lines.depthTested);
    AppendVertices(vertices, lines.onTop);
    if (vertices.empty())
    {
        return true;
    }
    if (!Reserve(factory, static_cast<uint32_t>(vertices.size())) ||
        !m_buffer.Write(0, vertices.data(), vertices.size() * sizeof(OverlayVertex)))
    {
        return false;
    }
    m_depthTestedCount = static_cast<uint32_t>(2 * lines.depthTested.size());
    m_onTopCount = static_cast<uint32_t>(2 * lines.onTop.size());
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
