#include "RayTracing/VulkanBLAS.h"

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
VulkanBLAS::VulkanBLAS(VkDevice device)
    : m_cmdBuild(reinterpret_cast<PFN_vkCmdBuildAccelerationStructuresKHR>(
          vkGetDeviceProcAddr(device, "vkCmdBuildAccelerationStructuresKHR")))
{
}

bool VulkanBLAS::RecordBuild(const VulkanBufferFactory& factory, VkCommandBuffer commandBuffer,
                             BlasBuildInfo& info)
{
    m_structure = AccelerationStructure::Create(factory, VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR,
                                                info.sizes.accelerationStructureSize);
    if (!m_structure || m_cmdBuild == nullptr)
    {
        return false;
    }
    m_deviceAddress = m_structure.GetDeviceAddress();
    info.buildInfo.dstAccelerationStructure = m_structure.Get();
    info.buildInfo.pGeometries = &info.geometry;
    const VkAccelerationStructureBuildRangeInfoKHR range{.primitiveCount = info.primitiveCount};
    const VkAccelerationStructureBuildRangeInfoKHR* ranges = &range;
    m_cmdBuild(commandBuffer, 1, &info.buildInfo, &ranges);
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
