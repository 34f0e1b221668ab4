/*
 * Creates a Vulkan 1.3 instance and a ray-tracing device without any window or surface. The
 * instance comes first, then the device, and a failure in either step fills `error` and leaves the
 * destructor to clear up what exists so far. A message handler, when given, also switches on the
 * validation layer, whose warnings and errors go to it. One extension list both selects the device
 * and is enabled on it, and the features the device reports are enabled almost unchanged.
 */
#include "OffscreenDevice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace ZelvarTools
{
namespace
{
// The acceleration structure extension depends on deferred host operations, so that one has to be
// listed although nothing here calls it.
constexpr std::array kDeviceExtensions{
    VK_KHR_ACCELERATION_STRUCTURE_EXTENSION_NAME,
    VK_KHR_RAY_TRACING_PIPELINE_EXTENSION_NAME,
    VK_KHR_RAY_QUERY_EXTENSION_NAME,
    VK_KHR_DEFERRED_HOST_OPERATIONS_EXTENSION_NAME,
};

bool OffersExtensions(VkPhysicalDevice device)
{
    // Vulkan's two-call pattern: the first call gives the count that sizes the vector, the second
    // fills it.
    uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> offered(count);
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, offered.data());
    return std::all_of(kDeviceExtensions.begin(), kDeviceExtensions.end(),
                       [&](const char* name)
                       {
                           return std::any_of(offered.begin(), offered.end(),
                                              [&](const VkExtensionProperties& p)
                                              { return std::strcmp(p.extensionName, name) == 0; });
                       });
}

// `userData` is the address of the device object's handler. The callback is registered only when
// that handler is not empty, so the call has a target.
VKAPI_ATTR VkBool32 VKAPI_CALL ForwardMessage(VkDebugUtilsMessageSeverityFlagBitsEXT,
                                              VkDebugUtilsMessageTypeFlagsEXT,
                                              const VkDebugUtilsMessengerCallbackDataEXT* data,
                                              void* userData)
{
    (*static_cast<OffscreenDevice::MessageHandler*>(userData))(data->pMessage ? data->pMessage : "");
    // VK_FALSE lets the Vulkan call that caused the message carry on.
    return VK_FALSE;
}

// The features of one query, chained so the supported set can be passed on unchanged.
struct FeatureChain
{
    // Each struct points at the one declared before it, so the chain runs from `features` through
    // 1.1, 1.2 and 1.3 to acceleration structure, ray-tracing pipeline and ray query, whose null
    // pNext ends it.
    VkPhysicalDeviceRayQueryFeaturesKHR rayQuery{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_QUERY_FEATURES_KHR};
    VkPhysicalDeviceRayTracingPipelineFeaturesKHR rayTracing{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR, .pNext = &rayQuery};
    VkPhysicalDeviceAccelerationStructureFeaturesKHR accelerationStructure{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR, .pNext = &rayTracing};
    VkPhysicalDeviceVulkan13Features vulkan13{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES,
                                              .pNext = &accelerationStructure};
    VkPhysicalDeviceVulkan12Features vulkan12{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES,
                                              .pNext = &vulkan13};
    VkPhysicalDeviceVulkan11Features vulkan11{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES,
                                              .pNext = &vulkan12};
    VkPhysicalDeviceFeatures2 features{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2,
                                       .pNext = &vulkan11};

    FeatureChain() = default;
    // The links are addresses of this object's own members; a copy would still point into the
    // original, so copying is ruled out.
    FeatureChain(const FeatureChain&) = delete;
    FeatureChain& operator=(const FeatureChain&) = delete;
};
}  // namespace

std::unique_ptr<OffscreenDevice> OffscreenDevice::Create(MessageHandler validationHandler, std::string& error)
{
    std::unique_ptr<OffscreenDevice> device(new OffscreenDevice());
    // Set before CreateInstance, because its presence decides whether validation is on and its
    // address goes to the messenger.
    device->m_handler = std::move(validationHandler);
    if (!device->CreateInstance(error) || !device->CreateDevice(error))
        return nullptr;
    return device;
}

bool OffscreenDevice::CreateInstance(std::string& error)
{
    const VkApplicationInfo application{
        .sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
        .pApplicationName = "Zelvar shader tools",
        .apiVersion = VK_API_VERSION_1_3,
    };
    const char* layer = "VK_LAYER_KHRONOS_validation";
    const char* extension = VK_EXT_DEBUG_UTILS_EXTENSION_NAME;
    const bool validate = static_cast<bool>(m_handler);
    const VkDebugUtilsMessengerCreateInfoEXT messengerInfo{
        .sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
        .messageSeverity =
            VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
        .messageType =
            VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT,
        .pfnUserCallback = ForwardMessage,
        .pUserData = &m_handler,
    };
    // Chained here, the messenger settings also cover the creation and destruction of the
    // instance, when the separate messenger does not exist. Without validation both counts are 0,
    // so the name pointers are ignored.
    const VkInstanceCreateInfo instanceInfo{
        .sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
        .pNext = validate ? &messengerInfo : nullptr,
        .pApplicationInfo = &application,
        .enabledLayerCount = validate ? 1u : 0u,
        .ppEnabledLayerNames = &layer,
        .enabledExtensionCount = validate ? 1u : 0u,
        .ppEnabledExtensionNames = &extension,
    };
    if (const VkResult result = vkCreateInstance(&instanceInfo, nullptr, &m_instance); result != VK_SUCCESS)
    {
        error = "Failed to create a Vulkan 1.3 instance (VkResult " + std::to_string(result) + ")" +
                (validate ? "; is the Khronos validation layer installed?" : "");
        return false;
    }
    if (validate)
    {
        // The loader need not export extension functions as plain symbols, so the address is
        // looked up through the instance that enabled the extension.
        auto create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(m_instance, "vkCreateDebugUtilsMessengerEXT"));
        create(m_instance, &messengerInfo, nullptr, &m_messenger);
    }
    return true;
}

bool OffscreenDevice::CreateDevice(std::string& error)
{
    uint32_t count = 0;
    vkEnumeratePhysicalDevices(m_instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(m_instance, &count, devices.data());
    // Takes the first suitable device in the order Vulkan lists them. With no device at all the
    // list is empty and the search ends in the same error.
    const auto found = std::find_if(devices.begin(), devices.end(), OffersExtensions);
    if (found == devices.end())
    {
        error = "No Vulkan device offers ray-tracing pipelines (VK_KHR_ray_tracing_pipeline)";
        return false;
    }
    m_physicalDevice = *found;

    FeatureChain supported;
    vkGetPhysicalDeviceFeatures2(m_physicalDevice, &supported.features);
    // Robustness features slow every access down and hide faults a test should see.
    supported.features.features.robustBufferAccess = VK_FALSE;
    supported.vulkan13.robustImageAccess = VK_FALSE;

    const float priority = 1.0f;
    // The device gets a single queue, from family 0, so queue lookups and command pools on it must
    // name that family.
    const VkDeviceQueueCreateInfo queueInfo{
        .sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
        .queueFamilyIndex = 0,
        .queueCount = 1,
        .pQueuePriorities = &priority,
    };
    // The features travel in pNext, so pEnabledFeatures stays null, as Vulkan demands when a
    // VkPhysicalDeviceFeatures2 is chained.
    const VkDeviceCreateInfo deviceInfo{
        .sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
        .pNext = &supported.features,
        .queueCreateInfoCount = 1,
        .pQueueCreateInfos = &queueInfo,
        .enabledExtensionCount = static_cast<uint32_t>(kDeviceExtensions.size()),
        .ppEnabledExtensionNames = kDeviceExtensions.data(),
    };
    if (const VkResult result = vkCreateDevice(m_physicalDevice, &deviceInfo, nullptr, &m_device);
        result != VK_SUCCESS)
    {
        error = "Failed to create the Vulkan device (VkResult " + std::to_string(result) + ")";
        return false;
    }
    return true;
}

// Undoes creation backwards: device, messenger, instance. Testing each handle lets a half-built
// object be destroyed too. The messenger outlives the device, so messages from vkDestroyDevice,
// such as those about objects still alive, reach the handler, which as a member exists until this
// body has ended.
OffscreenDevice::~OffscreenDevice()
{
    if (m_device)
        vkDestroyDevice(m_device, nullptr);
    if (m_messenger)
    {
        auto destroy = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(m_instance, "vkDestroyDebugUtilsMessengerEXT"));
        destroy(m_instance, m_messenger, nullptr);
    }
    if (m_instance)
        vkDestroyInstance(m_instance, nullptr);
}
}  // namespace ZelvarTools
