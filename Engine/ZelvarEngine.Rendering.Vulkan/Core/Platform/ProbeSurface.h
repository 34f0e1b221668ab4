// The throw-away surface that device selection tests presentation against: a headless
// surface, or a hidden X11 window's surface where the headless extension is missing.
// Everything it made is destroyed with it.
#pragma once

#include "Core/Platform/XcbSurface.h"
#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class ProbeSurface
{
public:
    ProbeSurface(VkInstance instance, bool headlessSurfaceEnabled);

    VkSurfaceKHR Get() const { return m_surface.Get(); }

private:
    // Declared first so that the surface goes before its window.
    std::unique_ptr<XcbSurface::HiddenWindow> m_window;
    OwnedSurface m_surface;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
