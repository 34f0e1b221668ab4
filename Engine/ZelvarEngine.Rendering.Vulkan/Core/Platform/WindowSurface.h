// Chooses the surface kind for an engine window: X11 for a native window, headless for an
// offscreen one.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <ZelvarEngine/Platform/GraphicWindow.h>

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
// Empty when the window's surface could not be created.
OwnedSurface CreateWindowSurface(VkInstance instance, const Platform::GraphicWindow& window);
}  // namespace ZelvarEngine::Rendering::Vulkan
