// The device features the renderer enables, in one table: device selection skips a device that
// lacks one (naming it), and the logical device enables exactly these, so the two cannot differ.
#pragma once

#include <vulkan/vulkan.h>

#include <span>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
// The feature structures the renderer queries and enables, linked through pNext from `core`.
struct DeviceFeatureChain
{
    DeviceFeatureChain();
    DeviceFeatureChain(const DeviceFeatureChain&) = delete;
    DeviceFeatureChain& operator=(const DeviceFeatureChain&) = delete;

    VkPhysicalDeviceFeatures2 core{};
    VkPhysicalDeviceVulkan12Features vulkan12{};
    VkPhysicalDeviceVulkan13Features vulkan13{};
    VkPhysicalDeviceRayQueryFeaturesKHR rayQuery{};
    VkPhysicalDeviceRayTracingPipelineFeaturesKHR rayTracingPipeline{};
    VkPhysicalDeviceAccelerationStructureFeaturesKHR accelerationStructure{};
};

struct RequiredDeviceFeature
{
    const char* name;  // the member's name in the Vulkan structure
    VkBool32& (*field)(DeviceFeatureChain& chain);
};

// Every feature the renderer enables, each with the reason in the table's comments.
std::span<const RequiredDeviceFeature> RequiredDeviceFeatures();

// What `device` offers; the device must support Vulkan 1.3.
void QueryDeviceFeatures(VkPhysicalDevice device, DeviceFeatureChain& offered);
// Sets every required feature in `chain`, for device creation.
void EnableRequiredDeviceFeatures(DeviceFeatureChain& chain);
// The names of the required features `offered` lacks, in the table's order.
std::vector<std::string> MissingDeviceFeatures(DeviceFeatureChain& offered);
}  // namespace ZelvarEngine::Rendering::Vulkan
