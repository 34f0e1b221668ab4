// Light records, copied byte for byte into the renderer's "_LightData" block.
#pragma once

#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <cstddef>

namespace ZelvarEngine
{
struct DirectionalLight
{
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 direction{1.0f, 0.0f, 0.0f};
    float intensity = 1.0f;
};
// The renderer receives these bytes as they are, so the layout is fixed: color 16 + direction 12 +
// intensity 4 = 32 bytes, with no padding between them.
static_assert(sizeof(DirectionalLight) == 32);
static_assert(offsetof(DirectionalLight, direction) == 16 && offsetof(DirectionalLight, intensity) == 28);

struct PointLight
{
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 position;
    float intensity = 1.0f;
    float attenuationC0 = 0.0f;
    float attenuationC1 = 0.0f;
    float attenuationC2 = 1.0f;
    float radius = 1.0f;
};
// Color, position and intensity fill the first 32 bytes; three attenuation factors and the radius
// add 4 bytes each, which puts radius at 44 and the end at 48.
static_assert(sizeof(PointLight) == 48);
static_assert(offsetof(PointLight, position) == 16 && offsetof(PointLight, intensity) == 28 &&
              offsetof(PointLight, radius) == 44);
}  // namespace ZelvarEngine
