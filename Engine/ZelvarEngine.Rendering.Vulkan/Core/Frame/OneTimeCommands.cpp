/*
 * Runs a caller's commands synchronously, stopping at the first Vulkan call that fails and
 * returning its result.
 */
#include "Core/Frame/OneTimeCommands.h"

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult SubmitAndWait(VkCommandBuffer commandBuffer, VkQueue queue,
                       const std::function<void(VkCommandBuffer)>& record)
{
    const VkCommandBufferBeginInfo begin{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
        .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT,
    };
    VkResult result = vkBeginCommandBuffer(commandBuffer, &begin);
    if (result != VK_SUCCESS)
    {
        return result;
    }
    // The callback only adds commands; beginning and ending the buffer happen here.
    record(commandBuffer);
    result = vkEndCommandBuffer(commandBuffer);
    if (result != VK_SUCCESS)
    {
        return result;
    }
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
        .commandBufferCount = 1,
        .pCommandBuffers = &commandBuffer,
    };
    result = vkQueueSubmit(queue, 1, &submit, VK_NULL_HANDLE);
    if (result != VK_SUCCESS)
    {
        return result;
    }
    // No fence is used, so this waits for everything on the queue, including earlier submissions.
    // After success the command buffer may be reused.
    return vkQueueWaitIdle(queue);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
