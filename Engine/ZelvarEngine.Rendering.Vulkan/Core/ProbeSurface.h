// The throw-away surface that device selection tests presentation against: a headless
// surface, or a hidden X11 window's surface where the headless extension is missing.
// Everything it made is destroyed with it.
#pragma once

#include <vulkan/vulkan.h>
#include <xcb/xcb.h>

namespace ZelvarEngine::Rendering::Vulkan
{
class ProbeSurface
{
public:
    ProbeSurface(VkInstance instance, bool headlessSurfaceEnabled);
    ~ProbeSurface();
    ProbeSurface(const ProbeSurface&) = delete;
    ProbeSurface& operator=(const ProbeSurface&) = delete;

    VkSurfaceKHR Get() const { return m_surface; }

private:
    VkResult CreateHiddenWindowSurface();

    VkInstance m_instance;
    VkSurfaceKHR m_surface = VK_NULL_HANDLE;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
