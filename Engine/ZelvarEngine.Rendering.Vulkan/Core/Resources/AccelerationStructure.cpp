#include "Core/Resources/AccelerationStructure.h"

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
void DestroyAccelerationStructure(VkDevice device, VkAccelerationStructureKHR structure,
                                  const VkAllocationCallbacks* allocator)
{
    const auto destroy = reinterpret_cast<PFN_vkDestroyAccelerationStructureKHR>(
        vkGetDeviceProcAddr(device, "vkDestroyAccelerationStructureKHR"));
    if (destroy != nullptr)
    {
        destroy(device, structure, allocator);
    }
}

AccelerationStructure AccelerationStructure::Create(const VulkanBufferFactory& factory,
                                                    VkAccelerationStructureTypeKHR type, VkDeviceSize size)
{
    const VkDevice device = factory.GetDevice();
    const auto create = reinterpret_cast<PFN_vkCreateAccelerationStructureKHR>(
        vkGetDeviceProcAddr(device, "vkCreateAccelerationStructureKHR"));
    AccelerationStructure created;
    created.m_buffer = factory.CreateDeviceAddressBuffer(
        size, VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_STORAGE_BIT_KHR, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (create == nullptr || !created.m_buffer)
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
    created.m_structure = MakeOwned<OwnedAccelerationStructure>(create, device, info);
    if (!created.m_structure)
    {
        return {};
    }
    created.m_type = type;
    return created;
}

VkDeviceAddress AccelerationStructure::GetDeviceAddress() const
{
    const VkDevice device = m_structure.GetParent();
    const auto getAddress = reinterpret_cast<PFN_vkGetAccelerationStructureDeviceAddressKHR>(
        vkGetDeviceProcAddr(device, "vkGetAccelerationStructureDeviceAddressKHR"));
    const VkAccelerationStructureDeviceAddressInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_DEVICE_ADDRESS_INFO_KHR,
        .accelerationStructure = m_structure.Get(),
    };
    return getAddress != nullptr && m_structure ? getAddress(device, &info) : 0;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
