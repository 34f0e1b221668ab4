// Surface for an X11 window reached through its xcb connection.
#pragma once

#include <vulkan/vulkan.h>
#include <xcb/xcb.h>

namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
{
inline constexpr const char* kInstanceExtension = "VK_KHR_xcb_surface";

VkResult Create(VkInstance instance, xcb_connection_t* connection, xcb_window_t window,
                VkSurfaceKHR& surface);
}  // namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
