/*
 * Chooses the GPU to render on. SelectPhysicalDevice puts each enumerated device through
 * FindUnsuitability, then looks for its queue families, and records a reason for each device it
 * drops. Among those left, the device type decides. The chosen device is returned with the
 * graphics and present family indices that logical device creation needs.
 */
#include "Core/Device/PhysicalDeviceSelection.h"

#include "Core/Device/DeviceFeatures.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// A lower rank is preferred; types not listed come last but can still be chosen.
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
    // The first call only reports the count, which sizes the array that the second call fills.
    uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    return families;
}

// The flags are combined over all families, so graphics and compute in one family with transfer in
// another passes. Whether a single family has both graphics and compute is left to
// ChooseQueueFamilies.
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

std::vector<std::string> MissingExtensions(VkPhysicalDevice device)
{
    uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> offered(count);
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, offered.data());

    std::vector<std::string> missing;
    for (const char* required : RequiredDeviceExtensions())
    {
        // Extension names are C strings in different storage, so their characters are compared,
        // not their pointers.
        const bool found =
            std::ranges::any_of(offered, [&](const VkExtensionProperties& extension)
                                { return std::strcmp(extension.extensionName, required) == 0; });
        if (!found)
        {
            missing.emplace_back(required);
        }
    }
    return missing;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
    {
        // The separator goes before every name but the first: `a` and `b` give "a, b".
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

// Only the counts are requested. They start at zero, so a query that fails without writing a count
// is treated as offering nothing.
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
        // Every requested bit must be in the same family: asking for graphics and compute passes
        // over a graphics-only family.
        if ((families[i].queueFlags & flags) == flags)
        {
            return i;
        }
    }
    return std::nullopt;
}

// Presenting depends on the surface and has no bit in `queueFlags`, so each family is asked in
// turn.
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

// Why `device` cannot run the renderer, checked in the order a later check relies on: features
// are queried only from a Vulkan 1.3 device that has the extensions naming them.
std::optional<std::string> FindUnsuitability(VkPhysicalDevice device,
                                             const VkPhysicalDeviceProperties& properties,
                                             VkSurfaceKHR surface)
{
    // Packed versions hold the major number above the minor, so a plain comparison orders them;
    // 1.2 with any patch number is still below 1.3.
    if (properties.apiVersion < VK_API_VERSION_1_3)
    {
        return "it supports Vulkan " + std::to_string(VK_API_VERSION_MAJOR(properties.apiVersion)) + "." +
               std::to_string(VK_API_VERSION_MINOR(properties.apiVersion)) + ", not 1.3";
    }
    if (const std::vector<std::string> missing = MissingExtensions(device); !missing.empty())
    {
        return "missing extensions: " + JoinNames(missing);
    }
    DeviceFeatureChain offered;
    QueryDeviceFeatures(device, offered);
    if (const std::vector<std::string> missing = MissingDeviceFeatures(offered); !missing.empty())
    {
        return "missing features: " + JoinNames(missing);
    }
    if (!OffersGraphicsComputeAndTransfer(QueueFamilies(device)))
    {
        return "no graphics, compute and transfer queues";
    }
    if (!SurfaceOffersFormatsAndPresentModes(device, surface))
    {
        return "no surface formats or present modes";
    }
    return std::nullopt;
}

// Each index is the lowest that fits and the two are searched separately, so they may be equal or
// differ. With graphics and compute on family 0 and presenting only on family 2, the result is 0
// and 2.
std::optional<PhysicalDeviceSelection> ChooseQueueFamilies(VkPhysicalDevice device, VkSurfaceKHR surface)
{
    const std::vector<VkQueueFamilyProperties> families = QueueFamilies(device);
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

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Device selection and logical device creation both read it, which keeps the checked
// and enabled extensions the same.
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

// Returns a position in `candidateTypes`, not a rank. For integrated, discrete, discrete the ranks
// are 1, 0, 0 and the result is 1. An empty list gives no value, which also keeps the end iterator
// from being turned into an index.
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

// Appends one line to `skipped` for each refused device, even when another is chosen, and does not
// clear what the caller had there.
std::optional<PhysicalDeviceSelection> SelectPhysicalDevice(VkInstance instance, VkSurfaceKHR probeSurface,
                                                            std::vector<std::string>& skipped)
{
    uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(instance, &count, devices.data());

    // These two lists grow together, so an index picked from the types also names the matching
    // candidate.
    std::vector<PhysicalDeviceSelection> candidates;
    std::vector<VkPhysicalDeviceType> candidateTypes;
    for (VkPhysicalDevice device : devices)
    {
        VkPhysicalDeviceProperties properties{};
        vkGetPhysicalDeviceProperties(device, &properties);
        std::optional<std::string> unsuitable = FindUnsuitability(device, properties, probeSurface);
        // Queue families are looked up only for a device that passed the earlier checks. An empty
        // `unsuitable` next to an empty `candidate` therefore means the family search failed, and
        // the fallback text below says so.
        const std::optional<PhysicalDeviceSelection> candidate =
            unsuitable ? std::nullopt : ChooseQueueFamilies(device, probeSurface);
        if (!candidate)
        {
            skipped.push_back(
                std::string(properties.deviceName) + ": " +
                unsuitable.value_or("no queue family that both draws and computes, or none that "
                                    "presents"));
            continue;
        }
        candidates.push_back(*candidate);
        candidateTypes.push_back(properties.deviceType);
    }
    const std::optional<size_t> chosen = PickPreferredDeviceType(candidateTypes);
    // Reached with no choice when no device was enumerated or each one was refused; in the first
    // case nothing is added to `skipped`.
    if (!chosen)
    {
        return std::nullopt;
    }
    return candidates[*chosen];
}
}  // namespace ZelvarEngine::Rendering::Vulkan
