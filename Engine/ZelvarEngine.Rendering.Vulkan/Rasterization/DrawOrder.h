// The order a context draws its pipeline modules in: grouped by pipeline, then material, then
// mesh, so that consecutive draws bind only what changed.
#pragma once

#include "Rasterization/VulkanRasterizationPipelineModule.h"

#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
// Stable: modules that bind the same things keep their relative order.
void SortForDrawing(std::vector<std::shared_ptr<VulkanRasterizationPipelineModule>>& modules);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
