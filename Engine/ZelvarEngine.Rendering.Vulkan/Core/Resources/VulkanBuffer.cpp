/*
 * Ties a buffer to its memory and gives access to it by device address or by host mapping. Write
 * is a complete map, copy and unmap cycle, so it must not be called while a mapping from Map is
 * still open.
 */
#include "Core/Resources/VulkanBuffer.h"

#include <cstring>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanBuffer::VulkanBuffer(OwnedBuffer buffer, OwnedMemory memory, VkDeviceSize size)
    : m_memory(std::move(memory)), m_buffer(std::move(buffer)), m_size(size)
{
}

void VulkanBuffer::Reset()
{
    // The buffer is destroyed first, while the memory bound to it still exists.
    m_buffer.Reset();
    m_memory.Reset();
    m_size = 0;
}

VkDeviceAddress VulkanBuffer::GetDeviceAddress() const
{
    const VkBufferDeviceAddressInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_DEVICE_ADDRESS_INFO,
                                         .buffer = m_buffer.Get()};
    return vkGetBufferDeviceAddress(m_buffer.GetParent(), &info);
}

void* VulkanBuffer::Map() const
{
    void* data = nullptr;
    // The owner check keeps an empty buffer from passing null handles to Vulkan.
    if (!m_memory ||
        vkMapMemory(m_memory.GetParent(), m_memory.Get(), 0, VK_WHOLE_SIZE, 0, &data) != VK_SUCCESS)
    {
        return nullptr;
    }
    return data;
}

void VulkanBuffer::Unmap() const
{
    vkUnmapMemory(m_memory.GetParent(), m_memory.Get());
}

bool VulkanBuffer::Write(VkDeviceSize offset, const void* data, size_t size)
{
    if (size == 0)
    {
        return true;  // an empty list writes nothing (its data pointer may be null)
    }
    auto* mapped = static_cast<std::byte*>(Map());
    if (mapped == nullptr)
    {
        return false;
    }
    // Nothing checks that offset + size fits the buffer, and nothing is flushed: the caller must
    // keep the range inside and use host-coherent memory.
    std::memcpy(mapped + offset, data, size);
    Unmap();
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
