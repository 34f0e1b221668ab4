// The "_ObjectTransformData" storage buffer: one 192-byte element per tracked entity (model,
// rotation, view x model). Packed for dynamic offsets, entity i reads its element through the
// offset i x stride, the stride aligned for dynamic storage-buffer offsets; packed as an array
// ("_ObjectTransformDataArray" of ray-tracing shaders), the elements sit back to back as a
// shader's std430 array of them expects, whatever the device's offset alignment.
#pragma once

#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Scene/TrackedEntities.h"

#include <ZelvarEngine/Math/Matrix4.h>

#include <cstddef>
#include <cstdint>

namespace ZelvarEngine::Rendering::Vulkan
{
inline constexpr const char* kObjectTransformBindingName = "_ObjectTransformData";
inline constexpr const char* kObjectTransformArrayBindingName = "_ObjectTransformDataArray";

struct ObjectTransform
{
    Matrix4 model;
    Matrix4 rotation;
    Matrix4 viewModel;
};
static_assert(sizeof(ObjectTransform) == 192);

enum class TransformPacking
{
    DynamicOffsets,
    Array,
};

// The distance between consecutive elements on a device whose storage-buffer offsets align to
// `offsetAlignment` bytes.
uint32_t ObjectTransformStride(TransformPacking packing, VkDeviceSize offsetAlignment);

class ObjectTransformBuffer
{
public:
    explicit ObjectTransformBuffer(TransformPacking packing = TransformPacking::DynamicOffsets)
        : m_packing(packing)
    {
    }

    // Makes room for exactly `count` elements; a new buffer only when the count changed.
    // Zero elements leave no buffer. False when the buffer cannot be created.
    bool Resize(const VulkanBufferFactory& factory, uint32_t count);
    // Writes every tracked entity's element.
    void Update(const TrackedEntities& entities, const Matrix4& view);
    void Reset();

    VkBuffer Get() const { return m_buffer.Get(); }
    uint32_t GetStride() const { return m_stride; }
    uint32_t GetCount() const { return m_count; }

private:
    TransformPacking m_packing;
    VulkanBuffer m_buffer;
    // Rewritten every frame, so mapped once for the buffer's life (freeing it unmaps it).
    std::byte* m_mapped = nullptr;
    uint32_t m_stride = 0;
    uint32_t m_count = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
