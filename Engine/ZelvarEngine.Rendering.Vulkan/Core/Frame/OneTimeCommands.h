// Records work into a command buffer, submits it alone and waits until the queue is idle.
#pragma once

#include <vulkan/vulkan.h>

#include <functional>

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult SubmitAndWait(VkCommandBuffer commandBuffer, VkQueue queue,
                       const std::function<void(VkCommandBuffer)>& record);
}  // namespace ZelvarEngine::Rendering::Vulkan
