/*
 * Holds the matrices of tracked entities in a host-visible storage buffer that the CPU writes
 * directly. Resize creates and maps the buffer and fixes the stride; Update then copies each
 * element to its entity's index times that stride, and does nothing while no buffer is mapped.
 */
#include "Core/Scene/ObjectTransformBuffer.h"

#include "Core/Resources/DebugName.h"

#include <cstddef>
#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
constexpr VkBufferUsageFlags kUsage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
}  // namespace

uint32_t ObjectTransformStride(TransformPacking packing, VkDeviceSize offsetAlignment)
{
    constexpr VkDeviceSize kSize = sizeof(ObjectTransform);
    if (packing == TransformPacking::Array)
    {
        return static_cast<uint32_t>(kSize);
    }
    // Rounds up to a multiple of the alignment, which must not be zero: 256 gives (192 + 255) /
    // 256 * 256 = 256, while 64 gives 192.
    return static_cast<uint32_t>((kSize + offsetAlignment - 1) / offsetAlignment * offsetAlignment);
}

bool ObjectTransformBuffer::Resize(const VulkanBufferFactory& factory, uint32_t count)
{
    if (count == m_count && (count == 0 || m_buffer))
    {
        return true;
    }
    Reset();
    if (count == 0)
    {
        return true;
    }
    const uint32_t stride = ObjectTransformStride(
        m_packing, factory.GetDeviceProperties().limits.minStorageBufferOffsetAlignment);
    m_buffer =
        factory.CreateBuffer(static_cast<VkDeviceSize>(stride) * count, kUsage,
                             VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    SetDebugName(factory.GetFunctions(), m_buffer, "object transforms");
    m_mapped = static_cast<std::byte*>(m_buffer.Map());
    if (m_mapped == nullptr)
    {
        Reset();
        return false;
    }
    // Set only once mapping has succeeded, so a failed call leaves the count at zero and a retry
    // with the same count tries again.
    m_stride = stride;
    m_count = count;
    return true;
}

void ObjectTransformBuffer::Update(const TrackedEntities& entities, const Matrix4& view)
{
    if (m_mapped == nullptr)
    {
        return;
    }
    for (const TrackedEntity& tracked : entities.Get())
    {
        // An index past the count would write beyond the buffer. A skipped entity's slot keeps its
        // earlier content.
        if (tracked.index >= m_count || !tracked.entity || !tracked.entity->transform)
        {
            continue;
        }
        const Transform& transform = *tracked.entity->transform;
        const Matrix4 model = transform.Matrix();
        const ObjectTransform element{model, transform.RotateMatrix(), view * model};
        std::memcpy(m_mapped + static_cast<size_t>(tracked.index) * m_stride, &element, sizeof element);
    }
}

void ObjectTransformBuffer::Reset()
{
    m_mapped = nullptr;
    m_buffer.Reset();
    m_count = 0;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
