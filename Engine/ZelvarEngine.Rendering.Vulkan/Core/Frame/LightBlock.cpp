/*
 * Fills the light block from the scene's two light lists, clamping each count before copying.
 */
#include "Core/Frame/LightBlock.h"

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan
{
LightBlock MakeLightBlock(const std::vector<DirectionalLight>& directionalLights,
                          const std::vector<PointLight>& pointLights)
{
    LightBlock block;
    // The clamped count also bounds the copy below: 12 lights give 10, and none gives 0, leaving
    // the array at its defaults.
    block.directionalLightCount =
        static_cast<uint32_t>(std::min(directionalLights.size(), kMaxLightsPerKind));
    block.pointLightCount = static_cast<uint32_t>(std::min(pointLights.size(), kMaxLightsPerKind));
    std::copy_n(directionalLights.begin(), block.directionalLightCount, block.directionalLights.begin());
    std::copy_n(pointLights.begin(), block.pointLightCount, block.pointLights.begin());
    return block;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
