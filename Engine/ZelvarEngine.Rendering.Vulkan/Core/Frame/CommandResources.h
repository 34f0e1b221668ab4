// A resettable command pool on one queue family with one primary command buffer from it, and
// the further primary command buffers a frame split over several takes from it.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
struct CommandResources
{
    OwnedCommandPool pool;
    // Freed with the pool.
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    // The buffers that continue a frame after `commandBuffer`, made when first needed.
    std::vector<VkCommandBuffer> continuations;

    explicit operator bool() const { return commandBuffer != VK_NULL_HANDLE; }
};

// Empty when the pool or its buffer could not be made.
CommandResources MakeCommandResources(VkDevice device, uint32_t queueFamily);

// The `index`-th continuation buffer of `commands`, made now when it is the next one; null when
// it cannot be made.
VkCommandBuffer ContinuationBuffer(VkDevice device, CommandResources& commands, size_t index);
}  // namespace ZelvarEngine::Rendering::Vulkan
