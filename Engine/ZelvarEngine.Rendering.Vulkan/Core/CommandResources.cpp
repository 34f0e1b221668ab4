/*
 * Creates the pool first and then allocates the buffer from it, reporting success only when both
 * calls succeed.
 */
#include "Core/CommandResources.h"

namespace ZelvarEngine::Rendering::Vulkan
{
bool CreateCommandPoolAndBuffer(VkDevice device, uint32_t queueFamily, VkCommandPool& pool,
                                VkCommandBuffer& commandBuffer)
{
    const VkCommandPoolCreateInfo poolInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
        .flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT,
        .queueFamilyIndex = queueFamily,
    };
    if (vkCreateCommandPool(device, &poolInfo, nullptr, &pool) != VK_SUCCESS)
    {
        // Nulling the handle lets the caller destroy `pool` after either failure, since
        // vkDestroyCommandPool ignores a null handle.
        pool = VK_NULL_HANDLE;
        return false;
    }
    const VkCommandBufferAllocateInfo bufferInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
        .commandPool = pool,
        .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
        .commandBufferCount = 1,
    };
    // Destroying the pool later also frees this buffer.
    return vkAllocateCommandBuffers(device, &bufferInfo, &commandBuffer) == VK_SUCCESS;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
