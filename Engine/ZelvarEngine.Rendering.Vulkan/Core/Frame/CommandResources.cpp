#include "Core/Frame/CommandResources.h"

namespace ZelvarEngine::Rendering::Vulkan
{
CommandResources MakeCommandResources(VkDevice device, uint32_t queueFamily)
{
    const VkCommandPoolCreateInfo poolInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
        .flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT,
        .queueFamilyIndex = queueFamily,
    };
    CommandResources created{.pool = MakeOwned<OwnedCommandPool>(vkCreateCommandPool, device, poolInfo)};
    if (!created.pool)
    {
        return {};
    }
    const VkCommandBufferAllocateInfo bufferInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
        .commandPool = created.pool.Get(),
        .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
        .commandBufferCount = 1,
    };
    if (vkAllocateCommandBuffers(device, &bufferInfo, &created.commandBuffer) != VK_SUCCESS)
    {
        return {};
    }
    return created;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
