#include "Core/Device/PhysicalDeviceSelection.h"

#include <algorithm>
#include <set>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
int DeviceTypeRank(VkPhysicalDeviceType type)
{
    switch (type)
    {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
            return 0;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
            return 1;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
            return 2;
        case VK_PHYSICAL_DEVICE_TYPE_CPU:
            return 3;
        default:
            return 4;
    }
}

std::vector<VkQueueFamilyProperties> QueueFamilies(VkPhysicalDevice device)
{
    uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    return families;
}

bool OffersGraphicsComputeAndTransfer(const std::vector<VkQueueFamilyProperties>& families)
{
    VkQueueFlags combined = 0;
    for (const VkQueueFamilyProperties& family : families)
    {
        combined |= family.queueFlags;
    }
    const VkQueueFlags needed = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT;
    return (combined & needed) == needed;
}

bool OffersRequiredExtensions(VkPhysicalDevice device)
{
    uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> offered(count);
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, offered.data());

    std::set<std::string> missing(RequiredDeviceExtensions().begin(), RequiredDeviceExtensions().end());
    for (const VkExtensionProperties& extension : offered)
    {
        missing.erase(extension.extensionName);
    }
    return missing.empty();
}

bool SurfaceOffersFormatsAndPresentModes(VkPhysicalDevice device, VkSurfaceKHR surface)
{
    uint32_t formatCount = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(device, surface, &formatCount, nullptr);
    uint32_t presentModeCount = 0;
    vkGetPhysicalDeviceSurfacePresentModesKHR(device, surface, &presentModeCount, nullptr);
    return formatCount > 0 && presentModeCount > 0;
}

std::optional<uint32_t> LowestFamily(const std::vector<VkQueueFamilyProperties>& families, VkQueueFlags flags)
{
    for (uint32_t i = 0; i < families.size(); ++i)
    {
        if ((families[i].queueFlags & flags) == flags)
        {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> LowestPresentFamily(VkPhysicalDevice device, uint32_t familyCount,
                                            VkSurfaceKHR surface)
{
    for (uint32_t i = 0; i < familyCount; ++i)
    {
        VkBool32 supported = VK_FALSE;
        vkGetPhysicalDeviceSurfaceSupportKHR(device, i, surface, &supported);
        if (supported)
        {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<PhysicalDeviceSelection> EvaluateCandidate(VkPhysicalDevice device, VkSurfaceKHR surface)
{
    const std::vector<VkQueueFamilyProperties> families = QueueFamilies(device);
    if (!OffersGraphicsComputeAndTransfer(families) || !OffersRequiredExtensions(device) ||
        !SurfaceOffersFormatsAndPresentModes(device, surface))
    {
        return std::nullopt;
    }
    const std::optional<uint32_t> present =
        LowestPresentFamily(device, static_cast<uint32_t>(families.size()), surface);
    // Graphics and compute split over different families would leave no family to record a frame on.
    const std::optional<uint32_t> graphics =
        LowestFamily(families, VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT);
    if (!present || !graphics)
    {
        return std::nullopt;
    }
    return PhysicalDeviceSelection{device, *graphics, *present};
}
}  // namespace

const std::vector<const char*>& RequiredDeviceExtensions()
{
    static const std::vector<const char*> extensions{
        VK_KHR_SWAPCHAIN_EXTENSION_NAME,
        VK_KHR_BUFFER_DEVICE_ADDRESS_EXTENSION_NAME,
        VK_KHR_ACCELERATION_STRUCTURE_EXTENSION_NAME,
        VK_KHR_RAY_TRACING_PIPELINE_EXTENSION_NAME,
        VK_KHR_DEFERRED_HOST_OPERATIONS_EXTENSION_NAME,
        VK_KHR_SPIRV_1_4_EXTENSION_NAME,
        VK_KHR_SHADER_FLOAT_CONTROLS_EXTENSION_NAME,
        VK_KHR_RAY_QUERY_EXTENSION_NAME,
    };
    return extensions;
}

std::optional<size_t> PickPreferredDeviceType(const std::vector<VkPhysicalDeviceType>& candidateTypes)
{
    if (candidateTypes.empty())
    {
        return std::nullopt;
    }
    // min_element keeps the first of equal ranks, i.e. the first enumerated.
    const auto best = std::min_element(candidateTypes.begin(), candidateTypes.end(),
                                       [](VkPhysicalDeviceType a, VkPhysicalDeviceType b)
                                       { return DeviceTypeRank(a) < DeviceTypeRank(b); });
    return static_cast<size_t>(best - candidateTypes.begin());
}

std::optional<PhysicalDeviceSelection> SelectPhysicalDevice(VkInstance instance, VkSurfaceKHR probeSurface)
{
    uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(instance, &count, devices.data());

    std::vector<PhysicalDeviceSelection> candidates;
    std::vector<VkPhysicalDeviceType> candidateTypes;
    for (VkPhysicalDevice device : devices)
    {
        if (const std::optional<PhysicalDeviceSelection> candidate = EvaluateCandidate(device, probeSurface))
        {
            VkPhysicalDeviceProperties properties{};
            vkGetPhysicalDeviceProperties(device, &properties);
            candidates.push_back(*candidate);
            candidateTypes.push_back(properties.deviceType);
        }
    }
    const std::optional<size_t> chosen = PickPreferredDeviceType(candidateTypes);
    if (!chosen)
    {
        return std::nullopt;
    }
    return candidates[*chosen];
}
}  // namespace ZelvarEngine::Rendering::Vulkan
