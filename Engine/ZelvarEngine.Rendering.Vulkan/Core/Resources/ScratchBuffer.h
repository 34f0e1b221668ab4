// Scratch memory for acceleration-structure builds: device-local, reached by a device address
// aligned to the device's minAccelerationStructureScratchOffsetAlignment.
#pragma once

#include "Core/Resources/AlignedDeviceBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
class ScratchBuffer
{
public:
    ScratchBuffer() = default;

    // `size` usable bytes (the build-sizes query's scratch size). Empty when the size is zero or
    // creation fails.
    static ScratchBuffer Create(const VulkanBufferFactory& factory, VkDeviceSize size,
                                const VkPhysicalDeviceAccelerationStructurePropertiesKHR& properties);

    explicit operator bool() const { return static_cast<bool>(m_memory); }
    // What a build's scratchData.deviceAddress takes.
    VkDeviceAddress GetDeviceAddress() const { return m_memory.GetDeviceAddress(); }
    VkDeviceSize GetSize() const { return m_memory.GetSize(); }

private:
    AlignedDeviceBuffer m_memory;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
