/*
 * Creates a mesh's bottom-level structure and records its build; the device address is kept for
 * the instances that refer to it.
 */
#include "RayTracing/VulkanBLAS.h"

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
bool VulkanBLAS::RecordBuild(const VulkanBufferFactory& factory, VkCommandBuffer commandBuffer,
                             BlasBuildInfo& info)
{
    m_structure = AccelerationStructure::Create(factory, VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR,
                                                info.sizes.accelerationStructureSize);
    if (!m_structure)
    {
        return false;
    }
    m_deviceAddress = m_structure.GetDeviceAddress();
    info.buildInfo.dstAccelerationStructure = m_structure.Get();
    // Points at the geometry inside this very `info`, which therefore has to stay in place until
    // the build command below is recorded.
    info.buildInfo.pGeometries = &info.geometry;
    const VkAccelerationStructureBuildRangeInfoKHR range{.primitiveCount = info.primitiveCount};
    const VkAccelerationStructureBuildRangeInfoKHR* ranges = &range;
    factory.GetFunctions().cmdBuildAccelerationStructures(commandBuffer, 1, &info.buildInfo, &ranges);
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
