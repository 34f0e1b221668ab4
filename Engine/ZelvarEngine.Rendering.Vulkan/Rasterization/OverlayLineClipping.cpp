#include "Rasterization/OverlayLineClipping.h"

#include <array>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// How far past the view's sides a kept line may reach, in multiples of the view's half size:
// the device clips the rest, and the ends stay small numbers.
constexpr float kSideMargin = 2.0f;

struct ClipPoint
{
    float x, y, z, w;
};

ClipPoint ToClip(const Matrix4& matrix, const Vector3& p)
{
    const auto row = [&](int r)
    { return matrix(r, 0) * p.x + matrix(r, 1) * p.y + matrix(r, 2) * p.z + matrix(r, 3); };
    return {row(0), row(1), row(2), row(3)};
}

// Distances to the clip volume's planes, each inside where it is at least 0: the sides (with
// the margin), the near plane (z = 0) and the far plane (z = w).
std::array<float, 6> PlaneDistances(const ClipPoint& p)
{
    const float side = kSideMargin * p.w;
    return {side + p.x, side - p.x, side + p.y, side - p.y, p.z, p.w - p.z};
}
}  // namespace

std::optional<OverlayLine> ClipToView(const OverlayLine& line, const Matrix4& viewProjection)
{
    // Clip coordinates are linear along the line, so the kept parameters apply to its world ends.
    const std::array<float, 6> from = PlaneDistances(ToClip(viewProjection, line.from));
    const std::array<float, 6> to = PlaneDistances(ToClip(viewProjection, line.to));
    float start = 0.0f;
    float end = 1.0f;
    for (size_t plane = 0; plane < from.size(); ++plane)
    {
        if (from[plane] < 0.0f && to[plane] < 0.0f)
        {
            return std::nullopt;
        }
        if (from[plane] < 0.0f || to[plane] < 0.0f)
        {
            const float crossing = from[plane] / (from[plane] - to[plane]);
            if (from[plane] < 0.0f)
            {
                start = std::max(start, crossing);
            }
            else
            {
                end = std::min(end, crossing);
            }
        }
    }
    if (start >= end)
    {
        return std::nullopt;
    }
    const Vector3 direction = line.to - line.from;
    return OverlayLine{line.from + direction * start, line.from + direction * end, line.color};
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
