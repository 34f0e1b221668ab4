/*
 * Assembles the extension and layer lists, creates the instance from them and takes it down again.
 * One decision, made from the environment switch and the presence of the layer, settles the layer
 * list, the debug utils extension, the create info's chain and the messenger together, so these
 * never disagree. The messenger is made after the instance and destroyed before it.
 */
#include "Core/Device/VulkanInstance.h"

#include "Core/Device/VulkanValidation.h"
#include "Core/Platform/HeadlessSurface.h"
#include "Core/Platform/XcbSurface.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <cstring>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// Asks twice, first for the count and then for the data, and compares names exactly. The null
// layer name limits the answer to what the implementation and implicitly enabled layers offer.
bool IsInstanceExtensionOffered(const char* name)
{
    uint32_t count = 0;
    vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateInstanceExtensionProperties(nullptr, &count, extensions.data());
    for (const VkExtensionProperties& extension : extensions)
    {
        if (std::strcmp(extension.extensionName, name) == 0)
        {
            return true;
        }
    }
    return false;
}

bool ShouldEnableValidation()
{
    if (!IsValidationRequested())
    {
        return false;
    }
    // Naming a layer that is absent would make vkCreateInstance fail, so a missing layer costs
    // only the validation and not the renderer.
    if (!IsValidationLayerInstalled())
    {
        Logger::LogError(std::string(kValidationEnvironmentVariable) + " is set, but the layer " +
                         kValidationLayerName + " is not installed; continuing without validation.");
        return false;
    }
    return true;
}
}  // namespace

VkResult CreateVulkanInstance(VulkanInstance& created)
{
    const VkApplicationInfo application{
        .sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
        .pApplicationName = "Vulkan Engine",
        .applicationVersion = VK_MAKE_API_VERSION(0, 1, 0, 0),
        .pEngineName = "No Engine",
        .engineVersion = VK_MAKE_API_VERSION(0, 1, 0, 0),
        .apiVersion = VK_API_VERSION_1_3,
    };

    // These two go in unprobed: if either is not offered, creation fails with
    // VK_ERROR_EXTENSION_NOT_PRESENT. The headless one is optional, and the flag records whether
    // it was enabled.
    std::vector<const char*> extensions{VK_KHR_SURFACE_EXTENSION_NAME, XcbSurface::kInstanceExtension};
    created.headlessSurfaceEnabled = IsInstanceExtensionOffered(HeadlessSurface::kInstanceExtension);
    if (created.headlessSurfaceEnabled)
    {
        extensions.push_back(HeadlessSurface::kInstanceExtension);
    }
    extensions.push_back(VK_KHR_GET_PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME);

    const bool validation = ShouldEnableValidation();
    std::vector<const char*> layers;
    // Chained into the create info so that instance creation and destruction are covered too.
    const VkDebugUtilsMessengerCreateInfoEXT messengerInfo = MakeDebugMessengerCreateInfo();
    if (validation)
    {
        layers.push_back(kValidationLayerName);
        extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    }
    created.debugUtilsEnabled = validation;

    const VkInstanceCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
        .pNext = validation ? &messengerInfo : nullptr,
        .pApplicationInfo = &application,
        .enabledLayerCount = static_cast<uint32_t>(layers.size()),
        .ppEnabledLayerNames = layers.data(),
        .enabledExtensionCount = static_cast<uint32_t>(extensions.size()),
        .ppEnabledExtensionNames = extensions.data(),
    };
    // The info points into the local vectors and structs above, so they have to stay alive and
    // unchanged up to this call.
    const VkResult result = vkCreateInstance(&info, nullptr, &created.instance);
    if (result != VK_SUCCESS)
    {
        // A null handle makes a later DestroyVulkanInstance return at once.
        created.instance = VK_NULL_HANDLE;
        return result;
    }
    if (validation)
    {
        created.messenger = CreateDebugMessenger(created.instance);
    }
    // An empty messenger leaves the instance usable, but validation is then not reported as
    // active.
    if (created.messenger)
    {
        MarkValidationActive();
    }
    return VK_SUCCESS;
}

void DestroyVulkanInstance(VulkanInstance& instance)
{
    if (instance.instance == VK_NULL_HANDLE)
    {
        return;
    }
    // Has to come first, because the messenger's destroy function is looked up on the live
    // instance.
    instance.messenger.Reset();
    vkDestroyInstance(instance.instance, nullptr);
    instance = {};
}
}  // namespace ZelvarEngine::Rendering::Vulkan
