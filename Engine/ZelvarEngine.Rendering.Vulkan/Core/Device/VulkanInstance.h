// Creates the renderer's one Vulkan instance: the window-system extensions and, when the
// validation switch is on, the Khronos validation layer with a debug messenger.
#pragma once

#include "Core/Device/VulkanValidation.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
struct VulkanInstance
{
    VkInstance instance = VK_NULL_HANDLE;
    OwnedDebugMessenger messenger;
    bool headlessSurfaceEnabled = false;
    // Debug utils come with validation: objects can be named then.
    bool debugUtilsEnabled = false;
};

VkResult CreateVulkanInstance(VulkanInstance& created);
void DestroyVulkanInstance(VulkanInstance& instance);
}  // namespace ZelvarEngine::Rendering::Vulkan
