// Creates the logical device: one queue per distinct family (graphics, present), the
// renderer's extensions and the features of RequiredDeviceFeatures, which selection checked and
// which are enabled for every context.
#pragma once

#include "Core/Device/PhysicalDeviceSelection.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult CreateLogicalDevice(const PhysicalDeviceSelection& selection, VkDevice& device);
}  // namespace ZelvarEngine::Rendering::Vulkan
