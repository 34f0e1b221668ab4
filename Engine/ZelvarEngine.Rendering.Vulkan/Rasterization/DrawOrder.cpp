/*
 * Sorts a list of module pointers in place by the addresses of what each module binds, so that
 * modules sharing state become neighbours.
 */
#include "Rasterization/DrawOrder.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
void SortForDrawing(std::vector<std::shared_ptr<VulkanRasterizationPipelineModule>>& modules)
{
    // Handles and addresses only group equal bindings; their order among themselves is arbitrary.
    const auto bindings = [](const VulkanRasterizationPipelineModule& module)
    {
        // Tuples compare left to right, so the material matters only between equal pipelines and
        // the mesh controller only when both match.
        return std::make_tuple(reinterpret_cast<uintptr_t>(module.GetPipeline()),
                               reinterpret_cast<uintptr_t>(module.GetMaterial()),
                               reinterpret_cast<uintptr_t>(module.GetMeshController()));
    };
    // The key is read through the pointer during comparisons, so every entry must be non-null.
    std::ranges::stable_sort(modules, std::less{},
                             [&](const std::shared_ptr<VulkanRasterizationPipelineModule>& module)
                             { return bindings(*module); });
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
