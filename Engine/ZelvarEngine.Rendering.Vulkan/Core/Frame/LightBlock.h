// The "_LightData" uniform block: up to ten directional and ten point lights copied byte for
// byte from the scene, then the two counts. Further lights of a kind are left out.
#pragma once

#include <ZelvarEngine/Scene/Lights.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
inline constexpr size_t kMaxLightsPerKind = 10;

struct LightBlock
{
    std::array<DirectionalLight, kMaxLightsPerKind> directionalLights{};
    std::array<PointLight, kMaxLightsPerKind> pointLights{};
    uint32_t directionalLightCount = 0;
    uint32_t pointLightCount = 0;
};
static_assert(sizeof(LightBlock) == 808);
static_assert(offsetof(LightBlock, pointLights) == 320 &&
              offsetof(LightBlock, directionalLightCount) == 800 &&
              offsetof(LightBlock, pointLightCount) == 804);

LightBlock MakeLightBlock(const std::vector<DirectionalLight>& directionalLights,
                          const std::vector<PointLight>& pointLights);
}  // namespace ZelvarEngine::Rendering::Vulkan
