/*
 * Picks the surface backend by whether the window is offscreen and hands back that backend's
 * VkResult unchanged, so the caller checks for failure in one place for both kinds.
 */
#include "Core/WindowSurface.h"

#include "Core/HeadlessSurface.h"
#include "Core/XcbSurface.h"

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult CreateWindowSurface(VkInstance instance, const Platform::GraphicWindow& window,
                             VkSurfaceKHR& surface)
{
    if (window.IsOffscreen())
    {
        return HeadlessSurface::Create(instance, surface);
    }
    return XcbSurface::Create(instance, static_cast<xcb_connection_t*>(window.GetDisplayConnection()),
                              static_cast<xcb_window_t>(window.GetHandle()), surface);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
