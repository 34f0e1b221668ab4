/*
 * Creates an acceleration structure on its own device-address buffer and answers its device
 * address. Extension calls go through the device's function table, which the owning handle keeps
 * as its parent, so destruction and address queries need no extra argument.
 */
#include "Core/Resources/AccelerationStructure.h"

namespace ZelvarEngine::Rendering::Vulkan
{
// Has the shape the owning handle template expects: parent, handle, allocator. The parent is the
// function table, since the extension's destroy function has to be called through it.
void DestroyAccelerationStructure(const DeviceFunctions* functions, VkAccelerationStructureKHR structure,
                                  const VkAllocationCallbacks* allocator)
{
    functions->destroyAccelerationStructure(functions->device, structure, allocator);
}

AccelerationStructure AccelerationStructure::Create(const VulkanBufferFactory& factory,
                                                    VkAccelerationStructureTypeKHR type, VkDeviceSize size)
{
    const DeviceFunctions& functions = factory.GetFunctions();
    AccelerationStructure created;
    // The storage comes first because the structure is created on top of it, at offset 0 and over
    // the full size.
    created.m_buffer = factory.CreateDeviceAddressBuffer(
        size, VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_STORAGE_BIT_KHR, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (!created.m_buffer)
    {
        return {};
    }
    const VkAccelerationStructureCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_CREATE_INFO_KHR,
        .buffer = created.m_buffer.Get(),
        .offset = 0,
        .size = size,
        .type = type,
    };
    VkAccelerationStructureKHR structure = VK_NULL_HANDLE;
    if (functions.createAccelerationStructure(functions.device, &info, nullptr, &structure) != VK_SUCCESS)
    {
        // Leaving here drops `created`, which releases the buffer already made.
        return {};
    }
    created.m_structure = OwnedAccelerationStructure(&functions, structure);
    created.m_type = type;
    return created;
}

VkDeviceAddress AccelerationStructure::GetDeviceAddress() const
{
    // An empty structure has no parent table to call through, so it reports address 0.
    if (!m_structure)
    {
        return 0;
    }
    const DeviceFunctions& functions = *m_structure.GetParent();
    const VkAccelerationStructureDeviceAddressInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_DEVICE_ADDRESS_INFO_KHR,
        .accelerationStructure = m_structure.Get(),
    };
    return functions.getAccelerationStructureDeviceAddress(functions.device, &info);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
