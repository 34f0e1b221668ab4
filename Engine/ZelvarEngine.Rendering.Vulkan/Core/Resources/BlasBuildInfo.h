// What building one mesh's bottom-level acceleration structure takes: its triangle geometry,
// the build info over that geometry, the primitive count and the sizes the device asks for.
// The build info points at the geometry inside the same object, so the object stays in place.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>

namespace ZelvarEngine::Rendering::Vulkan
{
struct BlasBuildInfo
{
    BlasBuildInfo() = default;
    BlasBuildInfo(const BlasBuildInfo&) = delete;
    BlasBuildInfo& operator=(const BlasBuildInfo&) = delete;

    VkAccelerationStructureGeometryKHR geometry{.sType =
                                                    VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR};
    VkAccelerationStructureBuildGeometryInfoKHR buildInfo{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
    uint32_t primitiveCount = 0;
    VkAccelerationStructureBuildSizesInfoKHR sizes{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
};
}  // namespace ZelvarEngine::Rendering::Vulkan
