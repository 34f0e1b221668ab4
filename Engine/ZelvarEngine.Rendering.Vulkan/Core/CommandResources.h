// A resettable command pool on one queue family with one primary command buffer from it.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>

namespace ZelvarEngine::Rendering::Vulkan
{
// On failure the pool (if it was made) stays in `pool` for the caller to destroy.
bool CreateCommandPoolAndBuffer(VkDevice device, uint32_t queueFamily, VkCommandPool& pool,
                                VkCommandBuffer& commandBuffer);
}  // namespace ZelvarEngine::Rendering::Vulkan
