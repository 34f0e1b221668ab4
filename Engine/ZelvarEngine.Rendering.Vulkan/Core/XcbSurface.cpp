/*
 * Wraps an existing X11 window in a Vulkan surface, after turning away handles that cannot name
 * one.
 */
#include "Core/XcbSurface.h"

#include <vulkan/vulkan_xcb.h>

namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
{
VkResult Create(VkInstance instance, xcb_connection_t* connection, xcb_window_t window, VkSurfaceKHR& surface)
{
    // Zero is never a real X11 window id. On this path `surface` is left as it was.
    if (connection == nullptr || window == 0)
    {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    const VkXcbSurfaceCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR,
        .connection = connection,
        .window = window,
    };
    return vkCreateXcbSurfaceKHR(instance, &info, nullptr, &surface);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
