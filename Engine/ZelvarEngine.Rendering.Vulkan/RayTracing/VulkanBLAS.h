// One mesh's bottom-level acceleration structure, shared by every instance of the mesh.
#pragma once

#include "Core/Resources/AccelerationStructure.h"
#include "Core/Resources/BlasBuildInfo.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
class VulkanBLAS
{
public:
    // Creates the structure on storage of the size `info` asks for, makes it the info's
    // destination and records its build (scratch = the info's scratch address). False when the
    // structure cannot be created; nothing is recorded then.
    bool RecordBuild(const VulkanBufferFactory& factory, VkCommandBuffer commandBuffer, BlasBuildInfo& info);

    VkAccelerationStructureKHR Get() const { return m_structure.Get(); }
    // What instances refer to the structure by; fixed once built.
    VkDeviceAddress GetDeviceAddress() const { return m_deviceAddress; }

private:
    AccelerationStructure m_structure;
    VkDeviceAddress m_deviceAddress = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
