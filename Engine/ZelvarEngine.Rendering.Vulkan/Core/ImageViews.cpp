/*
 * Wraps view creation for a single mip level and layer, returning Vulkan's result to the caller.
 */
#include "Core/ImageViews.h"

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult CreateImageView2D(VkDevice device, VkImage image, VkFormat format, VkImageAspectFlags aspect,
                           VkImageView& view)
{
    // Members not named here are zero, which means base level 0, base layer 0 and identity
    // component swizzles.
    const VkImageViewCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
        .image = image,
        .viewType = VK_IMAGE_VIEW_TYPE_2D,
        .format = format,
        .subresourceRange = {.aspectMask = aspect, .levelCount = 1, .layerCount = 1},
    };
    const VkResult result = vkCreateImageView(device, &info, nullptr, &view);
    if (result != VK_SUCCESS)
    {
        view = VK_NULL_HANDLE;
    }
    return result;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
