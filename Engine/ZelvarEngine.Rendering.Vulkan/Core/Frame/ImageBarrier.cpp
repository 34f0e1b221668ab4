/*
 * Turns a LayoutTransition into a single image memory barrier and records it; the caller supplies
 * stages and access masks that fit the work on both sides.
 */
#include "Core/Frame/ImageBarrier.h"

namespace ZelvarEngine::Rendering::Vulkan
{
void RecordImageBarrier(VkCommandBuffer commandBuffer, VkImage image, VkImageAspectFlags aspect,
                        const LayoutTransition& transition)
{
    // Ignored queue families mean no ownership transfer, so the image stays with its current
    // family. Base level and layer are left at zero.
    const VkImageMemoryBarrier barrier{
        .sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
        .srcAccessMask = transition.sourceAccess,
        .dstAccessMask = transition.destinationAccess,
        .oldLayout = transition.oldLayout,
        .newLayout = transition.newLayout,
        .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .image = image,
        .subresourceRange = {.aspectMask = aspect, .levelCount = 1, .layerCount = 1},
    };
    vkCmdPipelineBarrier(commandBuffer, transition.sourceStage, transition.destinationStage, 0, 0, nullptr, 0,
                         nullptr, 1, &barrier);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
