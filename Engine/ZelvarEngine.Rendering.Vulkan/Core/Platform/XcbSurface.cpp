/*
 * Creates surfaces on X11 windows, either a caller's own or a hidden one made here. The hidden
 * window's setup may stop early without throwing; its window id then stays 0, which makes the
 * later surface request return empty.
 */
#include "Core/Platform/XcbSurface.h"

#include <vulkan/vulkan_xcb.h>

namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
{
OwnedSurface Create(VkInstance instance, xcb_connection_t* connection, xcb_window_t window)
{
    if (connection == nullptr || window == 0)
    {
        return {};
    }
    const VkXcbSurfaceCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR,
        .connection = connection,
        .window = window,
    };
    return MakeOwned<OwnedSurface>(vkCreateXcbSurfaceKHR, instance, info);
}

HiddenWindow::HiddenWindow() : m_connection(xcb_connect(nullptr, nullptr))
{
    // xcb_connect returns an error object rather than null, so the destructor disconnects in every
    // case.
    if (xcb_connection_has_error(m_connection))
    {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (screen == nullptr)
    {
        return;
    }
    m_window = xcb_generate_id(m_connection);
    // Size 100 x 100 at 0, 0 with no border; no map request follows, so it stays invisible.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_flush(m_connection);
}

HiddenWindow::~HiddenWindow()
{
    if (m_window != 0)
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    xcb_disconnect(m_connection);
}

OwnedSurface HiddenWindow::CreateSurface(VkInstance instance) const
{
    return Create(instance, m_connection, m_window);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::XcbSurface
