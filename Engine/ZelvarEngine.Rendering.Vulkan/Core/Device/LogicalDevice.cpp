/*
 * Turns a device selection into a logical device by gathering queue requests, features and
 * extensions, then passing them to a single vkCreateDevice call whose result is returned
 * unchanged.
 */
#include "Core/Device/LogicalDevice.h"

#include "Core/Device/DeviceFeatures.h"

#include <set>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult CreateLogicalDevice(const PhysicalDeviceSelection& selection, VkDevice& device)
{
    // The queue infos keep a pointer to this value, so it has to live until vkCreateDevice is
    // called.
    const float priority = 1.0f;
    std::vector<VkDeviceQueueCreateInfo> queues;
    // Vulkan wants a family listed once, and the set merges equal indices: 0 and 0 give one queue,
    // 0 and 2 give two.
    for (uint32_t family : std::set<uint32_t>{selection.graphicsQueueFamily, selection.presentQueueFamily})
    {
        queues.push_back({
            .sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
            .queueFamilyIndex = family,
            .queueCount = 1,
            .pQueuePriorities = &priority,
        });
    }

    DeviceFeatureChain features;
    EnableRequiredDeviceFeatures(features);

    const std::vector<const char*>& extensions = RequiredDeviceExtensions();
    // `pEnabledFeatures` must be null because the chain in `pNext` already begins with
    // VkPhysicalDeviceFeatures2.
    const VkDeviceCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
        .pNext = &features.core,
        .queueCreateInfoCount = static_cast<uint32_t>(queues.size()),
        .pQueueCreateInfos = queues.data(),
        .enabledExtensionCount = static_cast<uint32_t>(extensions.size()),
        .ppEnabledExtensionNames = extensions.data(),
        .pEnabledFeatures = nullptr,
    };
    return vkCreateDevice(selection.physicalDevice, &info, nullptr, &device);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
