// A VkBuffer with the memory bound to it; destroys both when it goes or is reset.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

#include <cstddef>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanBuffer
{
public:
    VulkanBuffer() = default;
    VulkanBuffer(OwnedBuffer buffer, OwnedMemory memory, VkDeviceSize size);

    // Destroys the buffer and frees its memory now.
    void Reset();

    explicit operator bool() const { return static_cast<bool>(m_buffer); }
    VkBuffer Get() const { return m_buffer.Get(); }
    VkDeviceMemory GetMemory() const { return m_memory.Get(); }
    VkDeviceSize GetSize() const { return m_size; }
    // For buffers made with the device-address usage (VulkanBufferFactory::CreateDeviceAddressBuffer).
    VkDeviceAddress GetDeviceAddress() const;

    // For host-visible memory: the whole buffer mapped, or null when mapping fails.
    void* Map() const;
    void Unmap() const;
    // Maps, copies `size` bytes to `offset` and unmaps; false when mapping fails.
    bool Write(VkDeviceSize offset, const void* data, size_t size);

private:
    // The buffer goes before the memory bound to it.
    OwnedMemory m_memory;
    OwnedBuffer m_buffer;
    VkDeviceSize m_size = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
