/*
 * Turns size, usage and memory-property requests into buffers and images that are already bound to
 * their own allocation. Buffers and images follow the same path: create the object, ask for its
 * memory requirements, pick a memory type, allocate, and bind at offset zero. Each step holds its
 * result in an owner, so an early return releases what was made before it. The limits and memory
 * types are read once in the constructor and used by the later calls.
 */
#include "Core/Resources/VulkanBufferFactory.h"

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
// m_device is read through m_functions, which works because m_functions is declared first and so
// initialized first. The functions pointer must not be null.
VulkanBufferFactory::VulkanBufferFactory(std::shared_ptr<const DeviceFunctions> functions,
                                         VkPhysicalDevice physicalDevice)
    : m_functions(std::move(functions)), m_device(m_functions->device), m_physicalDevice(physicalDevice)
{
    vkGetPhysicalDeviceProperties(m_physicalDevice, &m_deviceProperties);
    vkGetPhysicalDeviceMemoryProperties(m_physicalDevice, &m_memoryProperties);
}

// Shared by buffers and images, which differ only in the bind call. The callable receives the new
// memory and returns a VkResult; it runs before this method returns, so it may capture the
// caller's locals by reference.
template <typename Bind>
OwnedMemory VulkanBufferFactory::AllocateAndBind(const VkMemoryRequirements& requirements,
                                                 VkMemoryPropertyFlags flags, const void* allocationChain,
                                                 Bind bind) const
{
    const uint32_t memoryType = FindMemoryType(requirements.memoryTypeBits, flags);
    if (memoryType == kNoMemoryType)
    {
        return {};
    }
    const VkMemoryAllocateInfo allocateInfo{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
        .pNext = allocationChain,
        .allocationSize = requirements.size,
        .memoryTypeIndex = memoryType,
    };
    OwnedMemory memory = MakeOwned<OwnedMemory>(vkAllocateMemory, m_device, allocateInfo);
    // Memory that could not be bound is freed here, so a non-empty result means both allocated and
    // bound.
    if (memory && bind(memory.Get()) != VK_SUCCESS)
    {
        memory.Reset();
    }
    return memory;
}

VulkanBuffer VulkanBufferFactory::CreateBuffer(VkDeviceSize size, VkBufferUsageFlags usage,
                                               VkMemoryPropertyFlags memoryFlags) const
{
    return CreateBufferWithAllocationFlags(size, usage, memoryFlags, nullptr);
}

VulkanBuffer VulkanBufferFactory::CreateDeviceAddressBuffer(VkDeviceSize size, VkBufferUsageFlags usage,
                                                            VkMemoryPropertyFlags memoryFlags) const
{
    const VkMemoryAllocateFlagsInfo deviceAddress{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_FLAGS_INFO,
        .flags = VK_MEMORY_ALLOCATE_DEVICE_ADDRESS_BIT,
    };
    // Both halves are required for vkGetBufferDeviceAddress: the usage bit on the buffer and the
    // device-address flag on its allocation. The flags struct is a local, which is enough because
    // the allocation finishes within this call.
    return CreateBufferWithAllocationFlags(size, usage | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT,
                                           memoryFlags, &deviceAddress);
}

VulkanBuffer VulkanBufferFactory::CreateAlignedHostBuffer(VkDeviceSize elementSize, uint32_t count,
                                                          VkBufferUsageFlags usage) const
{
    // Padding each element lets any of them be bound by its offset. With 100-byte elements, an
    // alignment of 64 and a count of 3, the stride is 128, the buffer takes 384 bytes and element
    // 2 starts at 256. A count of zero gives size zero and so an empty buffer.
    return CreateBuffer(AlignedSize(elementSize, usage) * count, usage,
                        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
}

VulkanBuffer VulkanBufferFactory::CreateBufferWithAllocationFlags(VkDeviceSize size, VkBufferUsageFlags usage,
                                                                  VkMemoryPropertyFlags memoryFlags,
                                                                  const void* allocationChain) const
{
    if (size == 0)
    {
        return {};
    }
    const VkBufferCreateInfo bufferInfo{
        .sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
        .size = size,
        .usage = usage,
        .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
    };
    OwnedBuffer buffer = MakeOwned<OwnedBuffer>(vkCreateBuffer, m_device, bufferInfo);
    if (!buffer)
    {
        return {};
    }
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(m_device, buffer.Get(), &requirements);
    // The allocation uses requirements.size, which may exceed the requested size; GetSize on the
    // result still reports the requested one.
    OwnedMemory memory = AllocateAndBind(requirements, memoryFlags, allocationChain,
                                         [&](VkDeviceMemory bound)
                                         { return vkBindBufferMemory(m_device, buffer.Get(), bound, 0); });
    if (!memory)
    {
        return {};
    }
    return VulkanBuffer(std::move(buffer), std::move(memory), size);
}

VulkanImage VulkanBufferFactory::CreateImage(const VkImageCreateInfo& info) const
{
    // Vulkan forbids a zero extent in any dimension, so such a request ends before vkCreateImage.
    if (info.extent.width == 0 || info.extent.height == 0 || info.extent.depth == 0)
    {
        return {};
    }
    OwnedImage image = MakeOwned<OwnedImage>(vkCreateImage, m_device, info);
    if (!image)
    {
        return {};
    }
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(m_device, image.Get(), &requirements);
    OwnedMemory memory = AllocateAndBind(requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, nullptr,
                                         [&](VkDeviceMemory bound)
                                         { return vkBindImageMemory(m_device, image.Get(), bound, 0); });
    if (!memory)
    {
        return {};
    }
    return VulkanImage(std::move(image), std::move(memory), info.format, info.extent);
}

VulkanImage VulkanBufferFactory::CreateSampledImage(VkFormat format, VkExtent2D extent) const
{
    const VkImageCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
        .imageType = VK_IMAGE_TYPE_2D,
        .format = format,
        .extent = {extent.width, extent.height, 1},
        .mipLevels = 1,
        .arrayLayers = 1,
        .samples = VK_SAMPLE_COUNT_1_BIT,
        .tiling = VK_IMAGE_TILING_OPTIMAL,
        .usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
        .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
        .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
    };
    VulkanImage image = CreateImage(info);
    // An image without its view counts as a failure too, and returning an empty one destroys the
    // image and its memory.
    if (!image || !image.CreateView(VK_IMAGE_ASPECT_COLOR_BIT))
    {
        return {};
    }
    return image;
}

uint32_t VulkanBufferFactory::FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags flags) const
{
    for (uint32_t i = 0; i < m_memoryProperties.memoryTypeCount; ++i)
    {
        // Bit i of typeBits stands for memory type i, and all requested flags must be present.
        // With typeBits 0b0110, type 0 is skipped; if type 1 lacks one of the flags and type 2 has
        // them all, the result is 2.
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
    // Integer division rounds up to a multiple: for size 100 and alignment 64, 163 / 64 is 2,
    // giving 128, while 128 stays 128.
    return (size + alignment - 1) / alignment * alignment;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
