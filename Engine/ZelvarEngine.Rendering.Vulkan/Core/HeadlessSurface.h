// Surface for offscreen windows: presents nowhere, the application chooses the extent.
#pragma once

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
{
inline constexpr const char* kInstanceExtension = VK_EXT_HEADLESS_SURFACE_EXTENSION_NAME;

VkResult Create(VkInstance instance, VkSurfaceKHR& surface);
}  // namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
