/*
 * Over-allocates a buffer and records the first aligned address inside it.
 */
#include "Core/Resources/AlignedDeviceBuffer.h"

namespace ZelvarEngine::Rendering::Vulkan
{
AlignedDeviceBuffer AlignedDeviceBuffer::Create(const VulkanBufferFactory& factory, VkDeviceSize size,
                                                VkDeviceSize alignment, VkBufferUsageFlags usage,
                                                VkMemoryPropertyFlags memoryFlags)
{
    // A zero alignment would make the mask arithmetic below wrap.
    if (size == 0 || alignment == 0)
    {
        return {};
    }
    AlignedDeviceBuffer created;
    created.m_buffer = factory.CreateDeviceAddressBuffer(size + alignment - 1, usage, memoryFlags);
    if (!created.m_buffer)
    {
        return {};
    }
    const VkDeviceAddress start = created.m_buffer.GetDeviceAddress();
    // Rounds up: start 4112 with alignment 256 gives 4352, offset 240. For size 1000 the buffer
    // holds 1255 bytes, so the range ending at 1240 fits.
    created.m_address = (start + alignment - 1) & ~(alignment - 1);
    created.m_offset = created.m_address - start;
    created.m_size = size;
    return created;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
