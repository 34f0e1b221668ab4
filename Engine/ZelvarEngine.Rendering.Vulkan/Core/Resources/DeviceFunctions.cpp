/*
 * Resolves the acceleration-structure and ray-tracing entry points through the device, then the
 * debug naming function through the instance. One loader carries the first missing name across the
 * lookups, and that name alone decides the result.
 */
#include "Core/Resources/DeviceFunctions.h"

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
class DeviceFunctionLoader
{
public:
    explicit DeviceFunctionLoader(VkDevice device) : m_device(device) {}

    template <typename Function>
    void Load(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(vkGetDeviceProcAddr(m_device, name));
        // Only the first failure is kept; later lookups still run, so a failed load can leave a
        // mix of null and valid pointers.
        if (function == nullptr && m_missing.empty())
        {
            m_missing = name;
        }
    }

    const std::string& GetMissing() const { return m_missing; }

private:
    VkDevice m_device;
    std::string m_missing;
};
}  // namespace

bool LoadDeviceFunctions(VkInstance instance, VkDevice device, bool debugUtils, DeviceFunctions& functions,
                         std::string& missing)
{
    // Resets every pointer to null before the lookups, so a reused struct keeps nothing from an
    // earlier device and setDebugUtilsObjectName stays null when debugUtils is false.
    functions = {.device = device};
    DeviceFunctionLoader loader(device);
    loader.Load(functions.createAccelerationStructure, "vkCreateAccelerationStructureKHR");
    loader.Load(functions.destroyAccelerationStructure, "vkDestroyAccelerationStructureKHR");
    loader.Load(functions.getAccelerationStructureDeviceAddress,
                "vkGetAccelerationStructureDeviceAddressKHR");
    loader.Load(functions.getAccelerationStructureBuildSizes, "vkGetAccelerationStructureBuildSizesKHR");
    loader.Load(functions.cmdBuildAccelerationStructures, "vkCmdBuildAccelerationStructuresKHR");
    loader.Load(functions.createRayTracingPipelines, "vkCreateRayTracingPipelinesKHR");
    loader.Load(functions.getRayTracingShaderGroupHandles, "vkGetRayTracingShaderGroupHandlesKHR");
    loader.Load(functions.cmdTraceRays, "vkCmdTraceRaysKHR");
    missing = loader.GetMissing();
    // An instance-extension command: looked up on the instance, which enabled it.
    if (debugUtils)
    {
        functions.setDebugUtilsObjectName = reinterpret_cast<PFN_vkSetDebugUtilsObjectNameEXT>(
            vkGetInstanceProcAddr(instance, "vkSetDebugUtilsObjectNameEXT"));
    }
    // A null debug naming function does not fail the load: missing was copied before that lookup.
    return missing.empty();
}
}  // namespace ZelvarEngine::Rendering::Vulkan
