// Creates the logical device: one queue per distinct family (graphics, present), the
// renderer's extensions and the features it relies on (geometry shaders, descriptor
// indexing, scalar layouts, buffer device addresses, ray queries, ray-tracing pipelines and
// acceleration structures), which are enabled for every context.
#pragma once

#include "Core/Device/PhysicalDeviceSelection.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
VkResult CreateLogicalDevice(const PhysicalDeviceSelection& selection, VkDevice& device);
}  // namespace ZelvarEngine::Rendering::Vulkan
