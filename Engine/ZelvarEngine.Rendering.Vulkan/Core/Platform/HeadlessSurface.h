// Surface for offscreen windows: presents nowhere, the application chooses the extent.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
{
inline constexpr const char* kInstanceExtension = VK_EXT_HEADLESS_SURFACE_EXTENSION_NAME;

// Empty when the extension is missing or creation fails.
OwnedSurface Create(VkInstance instance);
}  // namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
