// The entry points of the device extensions the renderer enables (acceleration structures,
// ray-tracing pipelines) and of debug utils, looked up once when the logical device is created
// and carried with the device to every object that calls them.
#pragma once

#include <vulkan/vulkan.h>

#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
struct DeviceFunctions
{
    VkDevice device = VK_NULL_HANDLE;
    PFN_vkCreateAccelerationStructureKHR createAccelerationStructure = nullptr;
    PFN_vkDestroyAccelerationStructureKHR destroyAccelerationStructure = nullptr;
    PFN_vkGetAccelerationStructureDeviceAddressKHR getAccelerationStructureDeviceAddress = nullptr;
    PFN_vkGetAccelerationStructureBuildSizesKHR getAccelerationStructureBuildSizes = nullptr;
    PFN_vkCmdBuildAccelerationStructuresKHR cmdBuildAccelerationStructures = nullptr;
    PFN_vkCreateRayTracingPipelinesKHR createRayTracingPipelines = nullptr;
    PFN_vkGetRayTracingShaderGroupHandlesKHR getRayTracingShaderGroupHandles = nullptr;
    PFN_vkCmdTraceRaysKHR cmdTraceRays = nullptr;
    // Null unless the instance enabled debug utils (with validation): objects then stay unnamed.
    PFN_vkSetDebugUtilsObjectNameEXT setDebugUtilsObjectName = nullptr;
};

// Fills `functions` for `device`; `debugUtils` says whether the instance enabled debug utils.
// False, with the first entry point the device did not give in `missing`, when an extension
// entry point is absent.
bool LoadDeviceFunctions(VkInstance instance, VkDevice device, bool debugUtils, DeviceFunctions& functions,
                         std::string& missing);
}  // namespace ZelvarEngine::Rendering::Vulkan
