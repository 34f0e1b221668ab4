#include "Core/Scene/ObjectTransformBuffer.h"

#include <cstddef>
#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
constexpr VkBufferUsageFlags kUsage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
}  // namespace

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
    m_buffer = factory.CreateAlignedHostBuffer(sizeof(ObjectTransform), count, kUsage);
    if (!m_buffer)
    {
        return false;
    }
    m_stride = static_cast<uint32_t>(factory.AlignedSize(sizeof(ObjectTransform), kUsage));
    m_count = count;
    return true;
}

void ObjectTransformBuffer::Update(const TrackedEntities& entities, const Matrix4& view)
{
    auto* mapped = static_cast<std::byte*>(m_buffer.Map());
    if (mapped == nullptr)
    {
        return;
    }
    for (const TrackedEntity& tracked : entities.Get())
    {
        if (tracked.index >= m_count || !tracked.entity || !tracked.entity->transform)
        {
            continue;
        }
        const Transform& transform = *tracked.entity->transform;
        const Matrix4 model = transform.Matrix();
        const ObjectTransform element{model, transform.RotateMatrix(), view * model};
        std::memcpy(mapped + static_cast<size_t>(tracked.index) * m_stride, &element, sizeof element);
    }
    m_buffer.Unmap();
}

void ObjectTransformBuffer::Reset()
{
    m_buffer.Reset();
    m_count = 0;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
