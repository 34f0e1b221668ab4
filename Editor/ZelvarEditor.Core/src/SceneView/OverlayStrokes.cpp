#include <ZelvarEditor/OverlayStrokes.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Color;
using ZelvarEngine::Vector3;

namespace
{
// Lines of a fill or a wide stroke lie this share of a pixel apart, so that no gap shows between
// them at any slope.
constexpr float kSpacingPixels = 0.7f;
// Fills never take more lines than this across, however near the camera comes.
constexpr int kMostFillLines = 96;

// A unit direction at right angles to `direction`.
Vector3 AnyPerpendicular(const Vector3& direction)
{
    const Vector3 helper =
        std::fabs(direction.y) < 0.9f ? Vector3{0.0f, 1.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
    return direction.Cross(helper).Normalized();
}
}  // namespace

int OverlayStrokes::FillCount(float length) const
{
    const float spacing = kSpacingPixels * m_view.pixel;
    return std::clamp(static_cast<int>(std::ceil(length / spacing)) + 1, 2, kMostFillLines);
}

void OverlayStrokes::WideLine(const Vector3& from, const Vector3& to, const Color& color,
                              float widthPixels) const
{
    // Side by side as the camera sees them: across both the line and the view towards it.
    const Vector3 along = to - from;
    Vector3 side = along.Cross((from + to) * 0.5f - m_view.eye);
    side = side.Length() > 1e-12f ? side.Normalized() : AnyPerpendicular(along.Normalized());
    const int count = std::max(1, static_cast<int>(std::round(widthPixels / kSpacingPixels)));
    for (int i = 0; i < count; ++i)
    {
        const float offset = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kSpacingPixels;
        const Vector3 shift = side * (offset * m_view.pixel);
        m_lines.push_back({from + shift, to + shift, color});
    }
}

void OverlayStrokes::Cone(const Vector3& base, const Vector3& tip, float radius, const Color& color) const
{
    const Vector3 axis = (tip - base).Normalized();
    const Vector3 side = AnyPerpendicular(axis);
    const Vector3 other = axis.Cross(side);
    // Lines from the tip to the rim, close enough along the rim to cover the cone from any side.
    const int count = FillCount(2.0f * std::numbers::pi_v<float> * radius);
    for (int i = 0; i < count; ++i)
    {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        const Vector3 rim = base + side * (radius * std::cos(angle)) + other * (radius * std::sin(angle));
        m_lines.push_back({tip, rim, color});
        m_lines.push_back({base, rim, color});
    }
}

void OverlayStrokes::Parallelogram(const Vector3& corner, const Vector3& side, const Vector3& across,
                                   const Color& color) const
{
    const int count = FillCount(across.Length());
    for (int i = 0; i < count; ++i)
    {
        const Vector3 start = corner + across * (static_cast<float>(i) / static_cast<float>(count - 1));
        m_lines.push_back({start, start + side, color});
    }
}

void OverlayStrokes::Cube(const Vector3& centre, const std::array<Vector3, 3>& axes, float half,
                          const Color& color) const
{
    for (int face = 0; face < 3; ++face)
    {
        const Vector3& normal = axes[face];
        const Vector3& side = axes[(face + 1) % 3];
        const Vector3& across = axes[(face + 2) % 3];
        for (const float sign : {-1.0f, 1.0f})
        {
            const Vector3 corner = centre + normal * (sign * half) - side * half - across * half;
            Parallelogram(corner, side * (2.0f * half), across * (2.0f * half), color);
        }
    }
}
}  // namespace ZelvarEditor::Core
