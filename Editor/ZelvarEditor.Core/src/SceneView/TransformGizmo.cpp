#include <ZelvarEditor/TransformGizmo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Color;
using ZelvarEngine::Vector3;
using ZelvarEngine::Rendering::OverlayLine;

namespace
{
// Handles span this share of the view's height.
constexpr float kViewShare = 0.15f;
// A press this near a handle, in pixels, grabs it.
constexpr float kGrabPixels = 8.0f;
constexpr int kCircleSegments = 48;
// Rays closer than this to running along the axis (or the turning plane) tell nothing.
constexpr float kParallelLimit = 1e-4f;
// A scale never drops below this share of where it started, so it never reaches zero.
constexpr float kSmallestScaleFactor = 0.01f;

constexpr std::array<GizmoAxis, 3> kAxes = {GizmoAxis::X, GizmoAxis::Y, GizmoAxis::Z};

int IndexOf(GizmoAxis axis)
{
    return static_cast<int>(axis) - static_cast<int>(GizmoAxis::X);
}

Vector3 WorldAxis(int index)
{
    Vector3 axis;
    (index == 0 ? axis.x : index == 1 ? axis.y : axis.z) = 1.0f;
    return axis;
}

Color AxisColor(GizmoAxis axis, GizmoAxis highlighted)
{
    if (axis == highlighted)
    {
        return {1.0f, 0.85f, 0.1f};
    }
    static constexpr std::array<Color, 3> kColors = {Color{0.9f, 0.2f, 0.2f}, Color{0.3f, 0.85f, 0.3f},
                                                     Color{0.25f, 0.45f, 1.0f}};
    return kColors[IndexOf(axis)];
}

// The world directions of the three handles: the world's axes, or the entity's own for scaling.
std::array<Vector3, 3> HandleFrame(GizmoMode mode, const ZelvarEngine::Transform& transform)
{
    const ZelvarEngine::Matrix4 rotation =
        mode == GizmoMode::Scale ? transform.RotateMatrix() : ZelvarEngine::Matrix4();
    std::array<Vector3, 3> frame;
    for (int i = 0; i < 3; ++i)
    {
        frame[i] = rotation.TransformDirection(WorldAxis(i)).Normalized();
    }
    return frame;
}

struct Segment
{
    Vector3 from;
    Vector3 to;
};

// The segments one handle is drawn with and grabbed by.
std::vector<Segment> HandleSegments(GizmoMode mode, const ZelvarEngine::Transform& transform, float size,
                                    GizmoAxis axis)
{
    const std::array<Vector3, 3> frame = HandleFrame(mode, transform);
    const int index = IndexOf(axis);
    const Vector3& direction = frame[index];
    const Vector3& side = frame[(index + 1) % 3];
    const Vector3& other = frame[(index + 2) % 3];
    const Vector3& centre = transform.GetPosition();
    std::vector<Segment> segments;
    if (mode == GizmoMode::Rotate)
    {
        for (int i = 0; i < kCircleSegments; ++i)
        {
            const auto at = [&](int step)
            {
                const float angle =
                    2.0f * std::numbers::pi_v<float> * static_cast<float>(step) / kCircleSegments;
                return centre + side * (size * std::cos(angle)) + other * (size * std::sin(angle));
            };
            segments.push_back({at(i), at(i + 1)});
        }
        return segments;
    }
    const Vector3 tip = centre + direction * size;
    segments.push_back({centre, tip});
    if (mode == GizmoMode::Move)
    {
        // An arrow head of four strokes back from the tip.
        const Vector3 back = tip - direction * (0.2f * size);
        for (const Vector3& spread : {side, side * -1.0f, other, other * -1.0f})
        {
            segments.push_back({tip, back + spread * (0.07f * size)});
        }
    }
    else
    {
        // A small square across the tip.
        const float half = 0.07f * size;
        const std::array<Vector3, 4> corners = {tip + (side + other) * half, tip + (side - other) * half,
                                                tip - (side + other) * half, tip - (side - other) * half};
        for (size_t i = 0; i < corners.size(); ++i)
        {
            segments.push_back({corners[i], corners[(i + 1) % corners.size()]});
        }
    }
    return segments;
}

}  // namespace

float GizmoSize(const ZelvarEngine::PerspectiveCamera& camera, const Vector3& position)
{
    return kViewShare * ViewHeightAt(camera, position);
}

std::vector<OverlayLine> GizmoLines(GizmoMode mode, const ZelvarEngine::Transform& transform, float size,
                                    GizmoAxis highlighted)
{
    std::vector<OverlayLine> lines;
    for (const GizmoAxis axis : kAxes)
    {
        for (const Segment& segment : HandleSegments(mode, transform, size, axis))
        {
            lines.push_back({segment.from, segment.to, AxisColor(axis, highlighted)});
        }
    }
    return lines;
}

GizmoAxis GizmoAxisAt(GizmoMode mode, const ZelvarEngine::PerspectiveCamera& camera,
                      const ZelvarEngine::Transform& transform, float size, const ViewPoint& point)
{
    GizmoAxis nearest = GizmoAxis::None;
    float nearestDistance = kGrabPixels;
    for (const GizmoAxis axis : kAxes)
    {
        for (const Segment& segment : HandleSegments(mode, transform, size, axis))
        {
            const auto distance = PixelDistanceToSegment(camera, point.x, point.y, point.width, point.height,
                                                         segment.from, segment.to);
            if (distance && *distance <= nearestDistance)
            {
                nearest = axis;
                nearestDistance = *distance;
            }
        }
    }
    return nearest;
}

GizmoDrag::GizmoDrag(GizmoMode mode, GizmoAxis axis, const ZelvarEngine::Transform& start, float size,
                     const Ray& pressRay)
    : m_mode(mode),
      m_axis(axis),
      m_start(start),
      m_current(start),
      m_direction(HandleFrame(mode, start)[IndexOf(axis)]),
      m_size(size)
{
    m_pressAlong = AlongAxis(pressRay);
    m_pressInPlane = InTurningPlane(pressRay);
}

std::optional<float> GizmoDrag::AlongAxis(const Ray& ray) const
{
    // The nearest points of the axis line and the ray (both directions unit length).
    const Vector3 between = m_start.GetPosition() - ray.origin;
    const float cosine = m_direction.Dot(ray.direction);
    const float denominator = 1.0f - cosine * cosine;
    if (denominator < kParallelLimit)
    {
        return std::nullopt;
    }
    return (cosine * ray.direction.Dot(between) - m_direction.Dot(between)) / denominator;
}

std::optional<Vector3> GizmoDrag::InTurningPlane(const Ray& ray) const
{
    const float facing = ray.direction.Dot(m_direction);
    if (std::fabs(facing) < kParallelLimit)
    {
        return std::nullopt;
    }
    const float distance = (m_start.GetPosition() - ray.origin).Dot(m_direction) / facing;
    const Vector3 offset = ray.origin + ray.direction * distance - m_start.GetPosition();
    if (offset.Length() < kParallelLimit)
    {
        return std::nullopt;
    }
    return offset.Normalized();
}

const ZelvarEngine::Transform& GizmoDrag::DragTo(const Ray& ray)
{
    if (m_mode == GizmoMode::Rotate)
    {
        const auto now = InTurningPlane(ray);
        if (m_pressInPlane && now)
        {
            const float radians =
                std::atan2(m_direction.Dot(m_pressInPlane->Cross(*now)), m_pressInPlane->Dot(*now));
            m_current = m_start;
            // The engine turns by positive angles the other way round from the cross product.
            m_current.RotateAround(m_direction, -radians * 180.0f / std::numbers::pi_v<float>);
        }
        return m_current;
    }
    const auto along = AlongAxis(ray);
    if (!m_pressAlong || !along)
    {
        return m_current;
    }
    const float moved = *along - *m_pressAlong;
    m_current = m_start;
    if (m_mode == GizmoMode::Move)
    {
        m_current.SetPosition(m_start.GetPosition() + m_direction * moved);
    }
    else
    {
        Vector3 scale = m_start.GetScale();
        float& component = IndexOf(m_axis) == 0 ? scale.x : IndexOf(m_axis) == 1 ? scale.y : scale.z;
        component *= std::max(1.0f + moved / m_size, kSmallestScaleFactor);
        m_current.SetScale(scale);
    }
    return m_current;
}
}  // namespace ZelvarEditor::Core
