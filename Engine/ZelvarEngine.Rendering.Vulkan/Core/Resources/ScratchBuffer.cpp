/*
 * Requests device-local storage-buffer memory at the device's scratch alignment from
 * AlignedDeviceBuffer and wraps the result; a failed request leaves the wrapper empty, with no
 * separate error.
 */
#include "Core/Resources/ScratchBuffer.h"

namespace ZelvarEngine::Rendering::Vulkan
{
ScratchBuffer ScratchBuffer::Create(const VulkanBufferFactory& factory, VkDeviceSize size,
                                    const VkPhysicalDeviceAccelerationStructurePropertiesKHR& properties)
{
    ScratchBuffer created;
    created.m_memory =
        AlignedDeviceBuffer::Create(factory, size, properties.minAccelerationStructureScratchOffsetAlignment,
                                    VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    return created;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
