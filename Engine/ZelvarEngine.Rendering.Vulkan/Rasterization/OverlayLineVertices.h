// The vertices of an editor view's overlay lines in one host-visible vertex buffer: the
// depth-tested lines first, then the on-top ones, each cut to what the camera can show. The buffer is reused
// while the lines fit and replaced by a larger one only when more arrive; no lines need no buffer. A
// context's frames are complete when its Render returns, so the buffer is rewritten between frames without
// waiting.
#pragma once

#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>

#include <cstdint>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
class OverlayLineVertices
{
public:
    // Replaces the vertices with those of the parts of `lines` that `viewProjection` shows. False
    // when a larger buffer cannot be created or the buffer cannot be mapped; no vertices are left
    // to draw then.
    bool Write(const VulkanBufferFactory& factory, const OverlayLines& lines, const Matrix4& viewProjection);

    VkBuffer Get() const { return m_buffer.Get(); }
    // How many vertices the buffer has room for.
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetDepthTestedCount() const { return m_depthTestedCount; }
    uint32_t GetOnTopCount() const { return m_onTopCount; }

private:
    bool Reserve(const VulkanBufferFactory& factory, uint32_t vertexCount);

    VulkanBuffer m_buffer;
    uint32_t m_capacity = 0;
    uint32_t m_depthTestedCount = 0;
    uint32_t m_onTopCount = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
