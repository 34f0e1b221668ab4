/*
 * Routes surface creation by window kind, passing on an empty result from either path.
 */
#include "Core/Platform/WindowSurface.h"

#include "Core/Platform/HeadlessSurface.h"
#include "Core/Platform/XcbSurface.h"

namespace ZelvarEngine::Rendering::Vulkan
{
OwnedSurface CreateWindowSurface(VkInstance instance, const Platform::GraphicWindow& window)
{
    if (window.IsOffscreen())
    {
        return HeadlessSurface::Create(instance);
    }
    // The window's generic connection and handle are cast back to the xcb types the surface needs.
    return XcbSurface::Create(instance, static_cast<xcb_connection_t*>(window.GetDisplayConnection()),
                              static_cast<xcb_window_t>(window.GetHandle()));
}
}  // namespace ZelvarEngine::Rendering::Vulkan
