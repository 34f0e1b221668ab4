// Creates the 2D view of an image's first mip level and layer.
#pragma once

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
// `view` stays null when creation fails.
VkResult CreateImageView2D(VkDevice device, VkImage image, VkFormat format, VkImageAspectFlags aspect,
                           VkImageView& view);
}  // namespace ZelvarEngine::Rendering::Vulkan
