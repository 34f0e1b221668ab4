// Creates the 2D view of an image's first mip level and layer.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
// Empty when creation fails.
OwnedImageView CreateImageView2D(VkDevice device, VkImage image, VkFormat format, VkImageAspectFlags aspect);
}  // namespace ZelvarEngine::Rendering::Vulkan
