/*
 * Picks one of two surface sources by the flag and keeps whatever the surface depends on.
 */
#include "Core/Platform/ProbeSurface.h"

#include "Core/Platform/HeadlessSurface.h"

namespace ZelvarEngine::Rendering::Vulkan
{
ProbeSurface::ProbeSurface(VkInstance instance, bool headlessSurfaceEnabled)
{
    if (headlessSurfaceEnabled)
    {
        m_surface = HeadlessSurface::Create(instance);
        return;
    }
    // Kept as a member because the surface refers to this window.
    m_window = std::make_unique<XcbSurface::HiddenWindow>();
    m_surface = m_window->CreateSurface(instance);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
