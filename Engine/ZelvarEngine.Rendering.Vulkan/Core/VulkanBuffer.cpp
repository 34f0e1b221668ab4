/*
 * Keeps one owner per buffer and memory pair by nulling handles whenever they are moved away or
 * destroyed. Destruction and move assignment both go through Reset, which skips null handles, so
 * an empty or moved-from object can be reset again.
 */
#include "Core/VulkanBuffer.h"

#include <cstring>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanBuffer::VulkanBuffer(VkDevice device, VkBuffer buffer, VkDeviceMemory memory, VkDeviceSize size)
    : m_device(device), m_buffer(buffer), m_memory(memory), m_size(size)
{
}

VulkanBuffer::~VulkanBuffer()
{
    Reset();
}

VulkanBuffer::VulkanBuffer(VulkanBuffer&& other) noexcept
    : m_device(other.m_device),
      m_buffer(std::exchange(other.m_buffer, VK_NULL_HANDLE)),
      m_memory(std::exchange(other.m_memory, VK_NULL_HANDLE)),
      m_size(std::exchange(other.m_size, 0))
{
}

VulkanBuffer& VulkanBuffer::operator=(VulkanBuffer&& other) noexcept
{
    if (this != &other)
    {
        // Frees the old pair while its handles are still known; the lines below overwrite them.
        Reset();
        m_device = other.m_device;
        m_buffer = std::exchange(other.m_buffer, VK_NULL_HANDLE);
        m_memory = std::exchange(other.m_memory, VK_NULL_HANDLE);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void VulkanBuffer::Reset()
{
    if (m_buffer != VK_NULL_HANDLE)
    {
        vkDestroyBuffer(m_device, m_buffer, nullptr);
    }
    if (m_memory != VK_NULL_HANDLE)
    {
        vkFreeMemory(m_device, m_memory, nullptr);
    }
    m_buffer = VK_NULL_HANDLE;
    m_memory = VK_NULL_HANDLE;
    m_size = 0;
}

void* VulkanBuffer::Map() const
{
    void* data = nullptr;
    // An object without memory counts as a failed mapping.
    if (m_memory == VK_NULL_HANDLE ||
        vkMapMemory(m_device, m_memory, 0, VK_WHOLE_SIZE, 0, &data) != VK_SUCCESS)
    {
        return nullptr;
    }
    return data;
}

void VulkanBuffer::Unmap() const
{
    vkUnmapMemory(m_device, m_memory);
}

// Must not be called between Map and Unmap, since Vulkan forbids mapping memory twice.
bool VulkanBuffer::Write(VkDeviceSize offset, const void* data, size_t size)
{
    auto* mapped = static_cast<std::byte*>(Map());
    if (mapped == nullptr)
    {
        return false;
    }
    // The caller keeps offset + size within the buffer.
    std::memcpy(mapped + offset, data, size);
    Unmap();
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
