// Picks the GPU: every candidate must support Vulkan 1.3 and offer the renderer's extensions (ray
// tracing included) and features, graphics, compute and transfer queues, and presentation to
// the probe surface; among the
// candidates a discrete GPU wins over an integrated, virtual and CPU device, and within one
// device type the first enumerated wins.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
struct PhysicalDeviceSelection
{
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    uint32_t graphicsQueueFamily = 0;  // lowest family with both graphics and compute
    uint32_t presentQueueFamily = 0;   // lowest family that presents to the probe surface
};

// The device extensions every candidate must offer; all of them are enabled on the device.
const std::vector<const char*>& RequiredDeviceExtensions();

// Position of the preferred device type in the enumeration-ordered list of candidate types,
// or nothing when the list is empty.
std::optional<size_t> PickPreferredDeviceType(const std::vector<VkPhysicalDeviceType>& candidateTypes);

// `skipped` receives one line per unsuitable device: its name and what it lacks.
std::optional<PhysicalDeviceSelection> SelectPhysicalDevice(VkInstance instance, VkSurfaceKHR probeSurface,
                                                            std::vector<std::string>& skipped);
}  // namespace ZelvarEngine::Rendering::Vulkan
