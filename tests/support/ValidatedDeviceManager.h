// The renderer's device manager as renderer and shader tests use it: one per process, created
// through the renderer's C entry point with the Khronos validation layer requested.
#pragma once

#include "Core/VulkanDeviceManager.h"

namespace VulkanTestSupport
{
// Created on first use; throws when this machine offers no device the renderer can use.
ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager& ValidatedDeviceManager();
}  // namespace VulkanTestSupport
