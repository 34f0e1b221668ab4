/*
 * Owns a surface for presentation tests by hand, along with the xcb connection and window it may
 * need. Failures in either path end as a null surface, while partly made xcb objects stay in the
 * members for the destructor to release.
 */
#include "Core/ProbeSurface.h"

#include "Core/HeadlessSurface.h"
#include "Core/XcbSurface.h"

namespace ZelvarEngine::Rendering::Vulkan
{
ProbeSurface::ProbeSurface(VkInstance instance, bool headlessSurfaceEnabled) : m_instance(instance)
{
    // The hidden window path reads m_instance and writes m_surface itself, so both must be
    // initialized before this call.
    const VkResult result =
        headlessSurfaceEnabled ? HeadlessSurface::Create(instance, m_surface) : CreateHiddenWindowSurface();
    if (result != VK_SUCCESS)
    {
        m_surface = VK_NULL_HANDLE;
    }
}

// Goes in reverse order of creation: surface, window, connection. In headless mode the connection
// is null and the xcb part is skipped.
ProbeSurface::~ProbeSurface()
{
    if (m_surface != VK_NULL_HANDLE)
    {
        vkDestroySurfaceKHR(m_instance, m_surface, nullptr);
    }
    if (m_connection != nullptr)
    {
        if (m_window != 0)
        {
            xcb_destroy_window(m_connection, m_window);
            xcb_flush(m_connection);
        }
        xcb_disconnect(m_connection);
    }
}

VkResult ProbeSurface::CreateHiddenWindowSurface()
{
    m_connection = xcb_connect(nullptr, nullptr);
    // The failed connection stays in the member, as it still has to be disconnected.
    if (xcb_connection_has_error(m_connection))
    {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (screen == nullptr)
    {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    // A 100 x 100 window that is never mapped.
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_flush(m_connection);
    return XcbSurface::Create(m_instance, m_connection, m_window, m_surface);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
