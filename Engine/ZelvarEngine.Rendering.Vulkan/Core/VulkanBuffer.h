// A VkBuffer with the memory bound to it; destroys both when it goes or is reset.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanBuffer
{
public:
    VulkanBuffer() = default;
    VulkanBuffer(VkDevice device, VkBuffer buffer, VkDeviceMemory memory, VkDeviceSize size);
    ~VulkanBuffer();
    VulkanBuffer(VulkanBuffer&& other) noexcept;
    VulkanBuffer& operator=(VulkanBuffer&& other) noexcept;
    VulkanBuffer(const VulkanBuffer&) = delete;
    VulkanBuffer& operator=(const VulkanBuffer&) = delete;

    // Destroys the buffer and frees its memory now.
    void Reset();

    explicit operator bool() const { return m_buffer != VK_NULL_HANDLE; }
    VkBuffer Get() const { return m_buffer; }
    VkDeviceMemory GetMemory() const { return m_memory; }
    VkDeviceSize GetSize() const { return m_size; }

    // For host-visible memory: the whole buffer mapped, or null when mapping fails.
    void* Map() const;
    void Unmap() const;
    // Maps, copies `size` bytes to `offset` and unmaps; false when mapping fails.
    bool Write(VkDeviceSize offset, const void* data, size_t size);

private:
    VkDevice m_device = VK_NULL_HANDLE;
    VkBuffer m_buffer = VK_NULL_HANDLE;
    VkDeviceMemory m_memory = VK_NULL_HANDLE;
    VkDeviceSize m_size = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
