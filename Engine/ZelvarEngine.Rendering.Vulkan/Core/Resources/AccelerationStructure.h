// An acceleration structure with the buffer that stores it. Ray-tracing contexts build into it;
// this owner creates it on its storage and destroys both.
#pragma once

#include "Core/Resources/DeviceFunctions.h"
#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
// The extension's destroy function from the device's table, which lives as long as the device.
void DestroyAccelerationStructure(const DeviceFunctions* functions, VkAccelerationStructureKHR structure,
                                  const VkAllocationCallbacks* allocator);
using OwnedAccelerationStructure =
    VulkanHandle<const DeviceFunctions*, VkAccelerationStructureKHR, DestroyAccelerationStructure>;

class AccelerationStructure
{
public:
    AccelerationStructure() = default;

    // A structure of `type` on `size` bytes of device-local storage (the size a build-sizes
    // query reports). Empty when the size is zero or creation fails.
    static AccelerationStructure Create(const VulkanBufferFactory& factory,
                                        VkAccelerationStructureTypeKHR type, VkDeviceSize size);

    explicit operator bool() const { return static_cast<bool>(m_structure); }
    VkAccelerationStructureKHR Get() const { return m_structure.Get(); }
    VkAccelerationStructureTypeKHR GetType() const { return m_type; }
    const VulkanBuffer& GetBuffer() const { return m_buffer; }
    // What instances and shaders refer to the structure by.
    VkDeviceAddress GetDeviceAddress() const;

private:
    // The structure goes before its storage.
    VulkanBuffer m_buffer;
    OwnedAccelerationStructure m_structure;
    VkAccelerationStructureTypeKHR m_type = VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
