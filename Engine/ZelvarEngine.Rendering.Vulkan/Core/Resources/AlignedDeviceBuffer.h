// A device-address buffer whose usable bytes start at a device address aligned as asked: the
// buffer is larger than the usable size by the alignment, and the usable range starts at the
// first aligned address inside it. Scratch buffers and shader binding tables are made of one.
#pragma once

#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
class AlignedDeviceBuffer
{
public:
    AlignedDeviceBuffer() = default;

    // `alignment` is a power of two. Empty when the size is zero or creation fails.
    static AlignedDeviceBuffer Create(const VulkanBufferFactory& factory, VkDeviceSize size,
                                      VkDeviceSize alignment, VkBufferUsageFlags usage,
                                      VkMemoryPropertyFlags memoryFlags);

    explicit operator bool() const { return static_cast<bool>(m_buffer); }
    const VulkanBuffer& GetBuffer() const { return m_buffer; }
    // The aligned start: its device address and its offset into the buffer.
    VkDeviceAddress GetDeviceAddress() const { return m_address; }
    VkDeviceSize GetOffset() const { return m_offset; }
    // Usable bytes from the aligned start.
    VkDeviceSize GetSize() const { return m_size; }

private:
    VulkanBuffer m_buffer;
    VkDeviceAddress m_address = 0;
    VkDeviceSize m_offset = 0;
    VkDeviceSize m_size = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
