/*
 * Decides whether validation can run, builds the messenger that receives the layer's reports, and
 * keeps two process-wide values: an error count and an active flag. Reports arrive through the
 * callback, which logs them, echoes them to stderr and counts the errors. The same messenger
 * settings serve the instance's create info and the standalone messenger, so both report alike.
 */
#include "Core/Device/VulkanValidation.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// Atomic because the callback runs on whichever thread made the Vulkan call being reported, while
// other threads may read the count.
std::atomic<uint64_t> g_validationErrorCount{0};
std::atomic<bool> g_validationActive{false};

VKAPI_ATTR VkBool32 VKAPI_CALL OnDebugMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                              VkDebugUtilsMessageTypeFlagsEXT /*types*/,
                                              const VkDebugUtilsMessengerCallbackDataEXT* data,
                                              void* /*user*/)
{
    // Falls back to a fixed text, since building a string from a null pointer is undefined
    // behaviour.
    const std::string message =
        std::string(kValidationMessagePrefix) + (data && data->pMessage ? data->pMessage : "(no message)");
    // Only errors are counted; one warning and two errors raise the count by 2.
    if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT)
    {
        ++g_validationErrorCount;
        Logger::LogError(message);
    }
    else
    {
        Logger::LogWarning(message);
    }
    // The renderer library keeps its own copy of the engine log, so the host process may not
    // see these entries; stderr always does.
    std::cerr << message << '\n';
    // VK_FALSE lets the Vulkan call that triggered the message carry on; VK_TRUE would ask for it
    // to be aborted.
    return VK_FALSE;
}
}  // namespace

bool IsValidationRequested()
{
    const char* value = std::getenv(kValidationEnvironmentVariable);
    // The null check has to precede strcmp. Values such as "true" or "01" leave validation off.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool IsValidationLayerInstalled()
{
    uint32_t count = 0;
    vkEnumerateInstanceLayerProperties(&count, nullptr);
    std::vector<VkLayerProperties> layers(count);
    vkEnumerateInstanceLayerProperties(&count, layers.data());
    for (const VkLayerProperties& layer : layers)
    {
        if (std::strcmp(layer.layerName, kValidationLayerName) == 0)
        {
            return true;
        }
    }
    return false;
}

VkDebugUtilsMessengerCreateInfoEXT MakeDebugMessengerCreateInfo()
{
    return {
        .sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
        .messageSeverity =
            VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
        .messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                       VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                       VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT,
        .pfnUserCallback = OnDebugMessage,
    };
}

OwnedDebugMessenger CreateDebugMessenger(VkInstance instance)
{
    // An extension function is looked up at run time, and the lookup yields null when the instance
    // was created without debug utils.
    const auto create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
        vkGetInstanceProcAddr(instance, "vkCreateDebugUtilsMessengerEXT"));
    if (create == nullptr)
    {
        return {};
    }
    return MakeOwned<OwnedDebugMessenger>(create, instance, MakeDebugMessengerCreateInfo());
}

void DestroyDebugMessenger(VkInstance instance, VkDebugUtilsMessengerEXT messenger,
                           const VkAllocationCallbacks* allocator)
{
    const auto destroy = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
        vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
    if (destroy != nullptr)
    {
        destroy(instance, messenger, allocator);
    }
}

void MarkValidationActive()
{
    // Nothing here clears the flag again, so it outlives the instance that set it.
    g_validationActive = true;
}

bool IsValidationActive()
{
    return g_validationActive;
}

uint64_t GetValidationErrorCount()
{
    return g_validationErrorCount;
}
}  // namespace ZelvarEngine::Rendering::Vulkan

// C linkage keeps the exported name unmangled, so it can be found by plain name at run time.
extern "C" uint64_t ZelvarVulkanValidationErrorCount()
{
    return ZelvarEngine::Rendering::Vulkan::GetValidationErrorCount();
}
