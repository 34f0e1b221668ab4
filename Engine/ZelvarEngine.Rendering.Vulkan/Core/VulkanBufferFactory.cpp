/*
 * Buffers and images follow the same path: empty the caller's object, create the handle, ask for
 * its memory requirements, pick a memory type, allocate, and bind. The buffer methods all end in
 * CreateBufferWithAllocationFlags. The device limits and memory types are read once in the
 * constructor, and the type search and the size rounding work from those copies.
 */
#include "Core/VulkanBufferFactory.h"

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanBufferFactory::VulkanBufferFactory(VkDevice device, VkPhysicalDevice physicalDevice)
    : m_device(device), m_physicalDevice(physicalDevice)
{
    vkGetPhysicalDeviceProperties(m_physicalDevice, &m_deviceProperties);
    vkGetPhysicalDeviceMemoryProperties(m_physicalDevice, &m_memoryProperties);
}

bool VulkanBufferFactory::CreateBuffer(VkDeviceSize size, VkBufferUsageFlags usage,
                                       VkMemoryPropertyFlags memoryFlags, VulkanBuffer& buffer) const
{
    return CreateBufferWithAllocationFlags(size, usage, memoryFlags, nullptr, buffer);
}

bool VulkanBufferFactory::CreateAlignedHostBuffer(VkDeviceSize elementSize, uint32_t count,
                                                  VkBufferUsageFlags usage, VulkanBuffer& buffer,
                                                  uint32_t& alignedElementSize) const
{
    // With a storage alignment of 64, an element of 100 bytes takes 128, so 3 elements need 384
    // bytes and element i starts at i * 128. The caller must step by this returned size, not by
    // elementSize.
    alignedElementSize = static_cast<uint32_t>(AlignedSize(elementSize, usage));
    return CreateBuffer(alignedElementSize * static_cast<VkDeviceSize>(count), usage,
                        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, buffer);
}

bool VulkanBufferFactory::CreateBufferWithAllocationFlags(VkDeviceSize size, VkBufferUsageFlags usage,
                                                          VkMemoryPropertyFlags memoryFlags,
                                                          const void* allocationChain,
                                                          VulkanBuffer& buffer) const
{
    // Destroys what the caller's object held before anything can fail, so every false return
    // leaves it empty. The GPU must have finished with the old buffer.
    buffer.Reset();
    if (size == 0)
    {
        return false;
    }
    const VkBufferCreateInfo bufferInfo{
        .sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
        .size = size,
        .usage = usage,
        .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
    };
    VkBuffer handle = VK_NULL_HANDLE;
    if (vkCreateBuffer(m_device, &bufferInfo, nullptr, &handle) != VK_SUCCESS)
    {
        return false;
    }
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(m_device, handle, &requirements);
    const uint32_t memoryType = FindMemoryType(requirements.memoryTypeBits, memoryFlags);
    const VkMemoryAllocateInfo allocateInfo{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
        .pNext = allocationChain,
        .allocationSize = requirements.size,
        .memoryTypeIndex = memoryType,
    };
    VkDeviceMemory memory = VK_NULL_HANDLE;
    // The type is tested first, so no allocation is tried with kNoMemoryType as its index.
    if (memoryType == kNoMemoryType ||
        vkAllocateMemory(m_device, &allocateInfo, nullptr, &memory) != VK_SUCCESS)
    {
        // No VulkanBuffer owns the handle yet, so it has to be destroyed by hand here.
        vkDestroyBuffer(m_device, handle, nullptr);
        return false;
    }
    // Ownership passes on before the bind, so a failed bind needs just one Reset for both handles.
    // The size kept is the requested one; requirements.size may be larger.
    buffer = VulkanBuffer(m_device, handle, memory, size);
    if (vkBindBufferMemory(m_device, handle, memory, 0) != VK_SUCCESS)
    {
        buffer.Reset();
        return false;
    }
    return true;
}

bool VulkanBufferFactory::CreateImage(const VkImageCreateInfo& info, VulkanImage& image) const
{
    image.Reset();
    // Vulkan needs at least 1 in each dimension, so a 2D image must come with a depth of 1, not 0.
    if (info.extent.width == 0 || info.extent.height == 0 || info.extent.depth == 0)
    {
        return false;
    }
    VkImage handle = VK_NULL_HANDLE;
    if (vkCreateImage(m_device, &info, nullptr, &handle) != VK_SUCCESS)
    {
        return false;
    }
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(m_device, handle, &requirements);
    const uint32_t memoryType =
        FindMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    const VkMemoryAllocateInfo allocateInfo{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
        .allocationSize = requirements.size,
        .memoryTypeIndex = memoryType,
    };
    VkDeviceMemory memory = VK_NULL_HANDLE;
    if (memoryType == kNoMemoryType ||
        vkAllocateMemory(m_device, &allocateInfo, nullptr, &memory) != VK_SUCCESS)
    {
        vkDestroyImage(m_device, handle, nullptr);
        return false;
    }
    // As with buffers, the owner takes both handles before the bind can fail.
    image = VulkanImage(m_device, handle, memory, info.format, info.extent);
    if (vkBindImageMemory(m_device, handle, memory, 0) != VK_SUCCESS)
    {
        image.Reset();
        return false;
    }
    return true;
}

uint32_t VulkanBufferFactory::FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags flags) const
{
    for (uint32_t i = 0; i < m_memoryProperties.memoryTypeCount; ++i)
    {
        // Bit i of typeBits allows type i, so binary 0110 allows types 1 and 2. Comparing with
        // flags demands all requested properties; a plain non-zero test would accept a type that
        // has just one of them.
        if ((typeBits & (1u << i)) && (m_memoryProperties.memoryTypes[i].propertyFlags & flags) == flags)
        {
            return i;
        }
    }
    return kNoMemoryType;
}

VkDeviceSize VulkanBufferFactory::AlignedSize(VkDeviceSize size, VkBufferUsageFlags usage) const
{
    VkDeviceSize alignment =
        (usage & m_uniformUsageMask) ? m_deviceProperties.limits.minUniformBufferOffsetAlignment : 4;
    if (usage & VK_BUFFER_USAGE_STORAGE_BUFFER_BIT)
    {
        alignment = m_deviceProperties.limits.minStorageBufferOffsetAlignment;
    }
    // Division drops the remainder, so adding alignment - 1 first rounds up: with 64, a size of 65
    // becomes 128 and 64 stays 64.
    return (size + alignment - 1) / alignment * alignment;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
