// Surface for an X11 window reached through its xcb connection, and the hidden X11 window that
// device selection probes presentation with where no headless surface is offered.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>
#include <xcb/xcb.h>

namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
{
inline constexpr const char* kInstanceExtension = "VK_KHR_xcb_surface";

// Empty without a connection and window, or when creation fails.
OwnedSurface Create(VkInstance instance, xcb_connection_t* connection, xcb_window_t window);

// A 100 x 100 window on the default display's first screen that is never mapped; closed with
// its connection when it goes.
class HiddenWindow
{
public:
    HiddenWindow();
    ~HiddenWindow();
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    // Empty when no display could be reached.
    OwnedSurface CreateSurface(VkInstance instance) const;

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
