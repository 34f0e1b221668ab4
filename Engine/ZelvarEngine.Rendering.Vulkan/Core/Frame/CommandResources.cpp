/*
 * Makes a command pool with its first primary buffer, then grows a list of continuation buffers
 * from the same pool on demand. Failure shows as an empty result or a null buffer, with no error
 * code.
 */
#include "Core/Frame/CommandResources.h"

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
VkCommandBuffer AllocatePrimary(VkDevice device, VkCommandPool pool)
{
    const VkCommandBufferAllocateInfo bufferInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
        .commandPool = pool,
        .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
        .commandBufferCount = 1,
    };
    VkCommandBuffer buffer = VK_NULL_HANDLE;
    return vkAllocateCommandBuffers(device, &bufferInfo, &buffer) == VK_SUCCESS ? buffer : VK_NULL_HANDLE;
}
}  // namespace

CommandResources MakeCommandResources(VkDevice device, uint32_t queueFamily)
{
    // The reset flag allows each buffer to be recorded again on its own, without resetting the
    // whole pool.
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
    created.commandBuffer = AllocatePrimary(device, created.pool.Get());
    if (created.commandBuffer == VK_NULL_HANDLE)
    {
        return {};
    }
    return created;
}

// Buffers are made strictly in order. With two in the list, index 1 returns the existing one, 2
// allocates and appends, and 3 gives null because it would leave a gap.
VkCommandBuffer ContinuationBuffer(VkDevice device, CommandResources& commands, size_t index)
{
    if (index < commands.continuations.size())
    {
        return commands.continuations[index];
    }
    if (index > commands.continuations.size())
    {
        return VK_NULL_HANDLE;
    }
    const VkCommandBuffer buffer = AllocatePrimary(device, commands.pool.Get());
    // A failed allocation is not stored, so the same index can be tried again.
    if (buffer != VK_NULL_HANDLE)
    {
        commands.continuations.push_back(buffer);
    }
    return buffer;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
