/*
 * Fills in a one-level, one-layer view description and hands it to MakeOwned, which turns a failed
 * creation into an empty owner.
 */
#include "Core/Resources/ImageViews.h"

namespace ZelvarEngine::Rendering::Vulkan
{
OwnedImageView CreateImageView2D(VkDevice device, VkImage image, VkFormat format, VkImageAspectFlags aspect)
{
    // The base level and base layer are left out and so are zero.
    const VkImageViewCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
        .image = image,
        .viewType = VK_IMAGE_VIEW_TYPE_2D,
        .format = format,
        .subresourceRange = {.aspectMask = aspect, .levelCount = 1, .layerCount = 1},
    };
    return MakeOwned<OwnedImageView>(vkCreateImageView, device, info);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
