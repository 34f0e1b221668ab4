// Creates buffers and images with memory bound to them, and knows the device's alignment
// limits. Every renderer object that needs GPU memory goes through it. Zero-sized requests
// are refused: Vulkan has no empty buffers.
#pragma once

#include "Core/VulkanBuffer.h"
#include "Core/VulkanImage.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <limits>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanBufferFactory
{
public:
    static constexpr uint32_t kNoMemoryType = std::numeric_limits<uint32_t>::max();

    VulkanBufferFactory(VkDevice device, VkPhysicalDevice physicalDevice);

    bool CreateBuffer(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags memoryFlags,
                      VulkanBuffer& buffer) const;
    // `count` elements of `elementSize` bytes, each rounded up to the offset alignment that
    // `usage` needs, in host-visible, coherent memory. For per-context uniform and storage blocks.
    bool CreateAlignedHostBuffer(VkDeviceSize elementSize, uint32_t count, VkBufferUsageFlags usage,
                                 VulkanBuffer& buffer, uint32_t& alignedElementSize) const;
    // `allocationChain` extends the allocation (e.g. with the device-address flag).
    bool CreateBufferWithAllocationFlags(VkDeviceSize size, VkBufferUsageFlags usage,
                                         VkMemoryPropertyFlags memoryFlags, const void* allocationChain,
                                         VulkanBuffer& buffer) const;
    // The image in device-local memory; no view.
    bool CreateImage(const VkImageCreateInfo& info, VulkanImage& image) const;

    // First memory type allowed by `typeBits` whose flags contain `flags`, or kNoMemoryType.
    uint32_t FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags flags) const;
    // `size` rounded up to the offset alignment of a buffer with `usage`.
    VkDeviceSize AlignedSize(VkDeviceSize size, VkBufferUsageFlags usage) const;

    VkDevice GetDevice() const { return m_device; }
    const VkPhysicalDeviceProperties& GetDeviceProperties() const { return m_deviceProperties; }
    const VkPhysicalDeviceMemoryProperties& GetMemoryProperties() const { return m_memoryProperties; }

private:
    VkDevice m_device;
    VkPhysicalDevice m_physicalDevice;
    VkPhysicalDeviceProperties m_deviceProperties{};
    VkPhysicalDeviceMemoryProperties m_memoryProperties{};
    VkBufferUsageFlags m_uniformUsageMask = VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
