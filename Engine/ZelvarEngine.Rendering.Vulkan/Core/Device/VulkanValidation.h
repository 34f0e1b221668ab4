// Optional Khronos validation: the ZELVAR_VULKAN_VALIDATION=1 switch, the debug messenger
// that logs what the layer reports, and a process-wide count of validation errors.
#pragma once

#include "Core/RendererExport.h"
#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

#include <cstdint>

namespace ZelvarEngine::Rendering::Vulkan
{
inline constexpr const char* kValidationLayerName = "VK_LAYER_KHRONOS_validation";
inline constexpr const char* kValidationEnvironmentVariable = "ZELVAR_VULKAN_VALIDATION";
// Starts every log entry and stderr line that relays a message of the layer.
inline constexpr const char* kValidationMessagePrefix = "Vulkan validation: ";

// True when the environment variable is exactly "1".
bool IsValidationRequested();
bool IsValidationLayerInstalled();

// Messenger settings: warnings and errors of every message type go to the debug callback.
VkDebugUtilsMessengerCreateInfoEXT MakeDebugMessengerCreateInfo();
// The messenger's destroy function, looked up on the instance.
void DestroyDebugMessenger(VkInstance instance, VkDebugUtilsMessengerEXT messenger,
                           const VkAllocationCallbacks* allocator);
using OwnedDebugMessenger = VulkanHandle<VkInstance, VkDebugUtilsMessengerEXT, DestroyDebugMessenger>;
// Empty when the extension's functions are missing or creation fails.
OwnedDebugMessenger CreateDebugMessenger(VkInstance instance);

// Set once an instance was created with the validation layer and messenger.
void MarkValidationActive();
bool IsValidationActive();
// Number of error messages the layer has reported in this process.
uint64_t GetValidationErrorCount();
}  // namespace ZelvarEngine::Rendering::Vulkan

// For components that load the library at run time (the command-line renderer).
extern "C" ZELVAR_RENDERER_EXPORT uint64_t ZelvarVulkanValidationErrorCount();
