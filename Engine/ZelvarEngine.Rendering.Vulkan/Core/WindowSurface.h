// Chooses the surface kind for an engine window: X11 for a native window, headless for an
// offscreen one.
#pragma once

#include <ZelvarEngine/Platform/GraphicWindow.h>

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult CreateWindowSurface(VkInstance instance, const Platform::GraphicWindow& window,
                             VkSurfaceKHR& surface);
}  // namespace ZelvarEngine::Rendering::Vulkan
