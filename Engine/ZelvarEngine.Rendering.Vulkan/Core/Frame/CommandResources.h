// A resettable command pool on one queue family with one primary command buffer from it.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

#include <cstdint>

namespace ZelvarEngine::Rendering::Vulkan
{
struct CommandResources
{
    OwnedCommandPool pool;
    // Freed with the pool.
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;

    explicit operator bool() const { return commandBuffer != VK_NULL_HANDLE; }
};

// Empty when the pool or its buffer could not be made.
CommandResources MakeCommandResources(VkDevice device, uint32_t queueFamily);
}  // namespace ZelvarEngine::Rendering::Vulkan
