// The memory of a shader binding table: host-visible and mapped for its whole life so that group
// handles and shader records are written in place, its start aligned to the device's
// shaderGroupBaseAlignment so that every region a trace call names can start on a group boundary.
#pragma once

#include "Core/Resources/AlignedDeviceBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <vulkan/vulkan.h>

#include <cstddef>

namespace ZelvarEngine::Rendering::Vulkan
{
class ShaderBindingTableBuffer
{
public:
    ShaderBindingTableBuffer() = default;
    ~ShaderBindingTableBuffer();
    ShaderBindingTableBuffer(ShaderBindingTableBuffer&& other) noexcept;
    ShaderBindingTableBuffer& operator=(ShaderBindingTableBuffer&& other) noexcept;
    ShaderBindingTableBuffer(const ShaderBindingTableBuffer&) = delete;
    ShaderBindingTableBuffer& operator=(const ShaderBindingTableBuffer&) = delete;

    // `size` usable bytes. Empty when the size is zero, or creation or mapping fails.
    static ShaderBindingTableBuffer Create(const VulkanBufferFactory& factory, VkDeviceSize size,
                                           const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& properties);

    explicit operator bool() const { return m_mapped != nullptr; }
    // The aligned start as the device sees it and as the host writes it.
    VkDeviceAddress GetDeviceAddress() const { return m_memory.GetDeviceAddress(); }
    std::byte* GetMapped() const { return m_mapped; }
    VkDeviceSize GetSize() const { return m_memory.GetSize(); }

private:
    void Unmap();

    AlignedDeviceBuffer m_memory;
    std::byte* m_mapped = nullptr;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
