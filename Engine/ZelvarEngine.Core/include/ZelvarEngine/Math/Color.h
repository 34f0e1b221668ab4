// RGBA colour with float channels, laid out as four consecutive floats.
#pragma once

namespace ZelvarEngine
{
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    constexpr bool operator==(const Color&) const = default;

    // The four channels in the order red, green, blue, alpha.
    const float* GetColorArray() const { return &r; }
    float* GetColorArray() { return &r; }
};
static_assert(sizeof(Color) == 16);
}  // namespace ZelvarEngine
