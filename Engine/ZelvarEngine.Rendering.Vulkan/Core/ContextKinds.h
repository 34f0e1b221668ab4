// Creation of the concrete contexts the device manager hands out. The manager knows contexts
// only as VulkanGraphicContext; each kind's folder defines its function beside its context
// class, running the context's own set-up steps.
#pragma once

#include "Core/ContextDevice.h"
#include "Core/VulkanGraphicContext.h"

#include <ZelvarEngine/Platform/GraphicWindow.h>

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
// The scene view's forward rasterizer for `window`; null when a set-up step fails.
std::shared_ptr<VulkanGraphicContext> CreateEditorContext(const ContextDevice& device,
                                                          std::shared_ptr<Platform::GraphicWindow> window);
// The rasterizer with splines and ray-traced reflections for `window`; null when a set-up step
// fails.
std::shared_ptr<VulkanGraphicContext> CreateHybridContext(const ContextDevice& device,
                                                          std::shared_ptr<Platform::GraphicWindow> window);
// The fully ray-traced context for `window`; null when a set-up step fails.
std::shared_ptr<VulkanGraphicContext> CreateRayTracingContext(
    const ContextDevice& device, std::shared_ptr<Platform::GraphicWindow> window);
}  // namespace ZelvarEngine::Rendering::Vulkan
