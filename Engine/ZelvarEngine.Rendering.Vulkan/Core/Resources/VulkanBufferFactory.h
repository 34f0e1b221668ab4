// Creates buffers and images with memory bound to them, and knows the device's alignment
// limits. Every renderer object that needs GPU memory goes through it. Zero-sized requests
// are refused: Vulkan has no empty buffers.
#pragma once

#include "Core/Resources/DeviceFunctions.h"
#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanImage.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanBufferFactory
{
public:
    static constexpr uint32_t kNoMemoryType = std::numeric_limits<uint32_t>::max();

    VulkanBufferFactory(std::shared_ptr<const DeviceFunctions> functions, VkPhysicalDevice physicalDevice);

    // Each returns an empty owner when the size is zero or creation fails.
    VulkanBuffer CreateBuffer(VkDeviceSize size, VkBufferUsageFlags usage,
                              VkMemoryPropertyFlags memoryFlags) const;
    // `count` elements of `elementSize` bytes, each rounded up to the offset alignment that
    // `usage` needs, in host-visible, coherent memory. For per-context uniform and storage blocks;
    // the element stride is AlignedSize(elementSize, usage).
    VulkanBuffer CreateAlignedHostBuffer(VkDeviceSize elementSize, uint32_t count,
                                         VkBufferUsageFlags usage) const;
    // A buffer that shaders and acceleration-structure builds reach by its device address.
    VulkanBuffer CreateDeviceAddressBuffer(VkDeviceSize size, VkBufferUsageFlags usage,
                                           VkMemoryPropertyFlags memoryFlags) const;
    // The image in device-local memory; no view.
    VulkanImage CreateImage(const VkImageCreateInfo& info) const;
    // A 2D colour image with its view that transfers fill and shaders sample.
    VulkanImage CreateSampledImage(VkFormat format, VkExtent2D extent) const;

    // First memory type allowed by `typeBits` whose flags contain `flags`, or kNoMemoryType.
    uint32_t FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags flags) const;
    // `size` rounded up to the offset alignment of a buffer with `usage`.
    VkDeviceSize AlignedSize(VkDeviceSize size, VkBufferUsageFlags usage) const;

    VkDevice GetDevice() const { return m_device; }
    // The device's extension entry points.
    const DeviceFunctions& GetFunctions() const { return *m_functions; }
    const VkPhysicalDeviceProperties& GetDeviceProperties() const { return m_deviceProperties; }

private:
    // `allocationChain` extends the allocation (e.g. with the device-address flag).
    VulkanBuffer CreateBufferWithAllocationFlags(VkDeviceSize size, VkBufferUsageFlags usage,
                                                 VkMemoryPropertyFlags memoryFlags,
                                                 const void* allocationChain) const;
    // Memory of a type allowed by `requirements` with `flags`, bound through `bind`; empty on failure.
    template <typename Bind>
    OwnedMemory AllocateAndBind(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags,
                                const void* allocationChain, Bind bind) const;

    std::shared_ptr<const DeviceFunctions> m_functions;
    VkDevice m_device;
    VkPhysicalDevice m_physicalDevice;
    VkPhysicalDeviceProperties m_deviceProperties{};
    VkPhysicalDeviceMemoryProperties m_memoryProperties{};
    VkBufferUsageFlags m_uniformUsageMask = VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
