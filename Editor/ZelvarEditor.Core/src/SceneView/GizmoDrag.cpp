/*
 * Turns rays into a move, a turn or a scaling along one gizmo handle. The constructor measures
 * where the press ray meets the handle's axis and plane, DragTo measures a new ray the same way
 * and stores the difference, and Apply puts that difference on a starting transform. The stored
 * values are totals since the press, so Apply needs the transform as it was then, not its own last
 * result. A ray that gives no usable measurement leaves the previous value standing.
 */
#include <ZelvarEditor/GizmoDrag.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Transform;
using ZelvarEngine::Vector3;

namespace
{
// Rays closer than this to running along the axis (or the plane) tell nothing.
constexpr float kParallelLimit = 1e-4f;
// A scale never drops below this share of where it started, so it never reaches zero.
constexpr float kSmallestScaleFactor = 0.01f;

// A step of zero or less turns snapping off. With step 0.5, 1.3 becomes round(2.6) * 0.5 = 1.5.
float Snapped(float value, float step)
{
    return step > 0.0f ? std::round(value / step) * step : value;
}

// Returns a reference, so callers can change the component in place. An index other than 0 or 1
// means z.
float& Component(Vector3& vector, int index)
{
    return index == 0 ? vector.x : index == 1 ? vector.y : vector.z;
}

// The rotation of `degrees` about `axis` as the engine's transforms turn.
ZelvarEngine::Matrix4 Turning(const Vector3& axis, float degrees)
{
    Transform turn;
    turn.SetRotation(axis, degrees);
    return turn.RotateMatrix();
}
}  // namespace

float SnapSteps::For(GizmoMode mode) const
{
    return mode == GizmoMode::Rotate ? rotate : mode == GizmoMode::Scale ? scale : move;
}

GizmoDrag::GizmoDrag(GizmoMode mode, GizmoAxis handle, const GizmoFrame& frame, float size,
                     const Transform& primary, const Ray& pressRay)
    : m_mode(mode), m_handle(handle), m_frame(frame), m_size(size), m_primary(primary)
{
    // Both helpers read m_frame and m_handle, which the initialiser list has already set. Either
    // result may be empty, and the drag then has nothing to compare with.
    m_pressAlong = AlongAxis(pressRay);
    m_pressInPlane = InPlane(pressRay, m_frame.axes[AxisIndexOf(handle)]);
}

std::optional<float> GizmoDrag::AlongAxis(const Ray& ray) const
{
    // The nearest points of the axis line and the ray (both directions unit length).
    const Vector3& direction = m_frame.axes[AxisIndexOf(m_handle)];
    const Vector3 between = m_frame.centre - ray.origin;
    const float cosine = direction.Dot(ray.direction);
    const float denominator = 1.0f - cosine * cosine;
    // For unit vectors this is the squared sine of the angle between them, so the limit rejects
    // rays within about 0.57 degrees of the axis and keeps the division below stable.
    if (denominator < kParallelLimit)
    {
        return std::nullopt;
    }
    // The signed distance from the centre along the axis. With the centre at the origin, axis +X
    // and a ray from (3, 0, -5) along +Z, the cosine is 0 and the result is 3.
    return (cosine * ray.direction.Dot(between) - direction.Dot(between)) / denominator;
}

std::optional<Vector3> GizmoDrag::InPlane(const Ray& ray, const Vector3& normal) const
{
    const float facing = ray.direction.Dot(normal);
    if (std::fabs(facing) < kParallelLimit)
    {
        return std::nullopt;
    }
    const float distance = (m_frame.centre - ray.origin).Dot(normal) / facing;
    // Relative to the centre, not a world position.
    return ray.origin + ray.direction * distance - m_frame.centre;
}

std::optional<Vector3> GizmoDrag::InTurningPlane(const Ray& ray) const
{
    const auto offset = InPlane(ray, m_frame.axes[AxisIndexOf(m_handle)]);
    // A hit at the centre itself has no direction, so it cannot be normalised.
    if (!offset || offset->Length() < kParallelLimit)
    {
        return std::nullopt;
    }
    return offset->Normalized();
}

void GizmoDrag::DragTo(const Ray& ray, float snapStep)
{
    switch (m_mode)
    {
        case GizmoMode::Move:
            MoveTo(ray, snapStep);
            break;
        case GizmoMode::Rotate:
            TurnTo(ray, snapStep);
            break;
        case GizmoMode::Scale:
            ScaleTo(ray, snapStep);
            break;
    }
}

void GizmoDrag::MoveTo(const Ray& ray, float snapStep)
{
    const int index = AxisIndexOf(m_handle);
    if (!IsPlaneHandle(m_handle))
    {
        const auto along = AlongAxis(ray);
        if (m_pressAlong && along)
        {
            // Rounds the distance moved, not the final position, so an object that starts off the
            // grid stays off it by the same amount.
            m_offset = m_frame.axes[index] * Snapped(*along - *m_pressAlong, snapStep);
        }
        return;
    }
    const auto now = InPlane(ray, m_frame.axes[index]);
    if (!m_pressInPlane || !now)
    {
        return;
    }
    // Each of the plane's two axes steps on its own.
    const Vector3 moved = *now - *m_pressInPlane;
    m_offset = Vector3();
    // The handle's index names the plane's normal; the other two axes span the plane. For index 1
    // these are 2 and 0.
    for (const int axis : {(index + 1) % 3, (index + 2) % 3})
    {
        m_offset += m_frame.axes[axis] * Snapped(moved.Dot(m_frame.axes[axis]), snapStep);
    }
}

void GizmoDrag::TurnTo(const Ray& ray, float snapStep)
{
    const auto now = InTurningPlane(ray);
    const auto pressed = m_pressInPlane && m_pressInPlane->Length() >= kParallelLimit
                             ? std::optional<Vector3>(m_pressInPlane->Normalized())
                             : std::nullopt;
    if (!pressed || !now)
    {
        return;
    }
    const Vector3& axis = m_frame.axes[AxisIndexOf(m_handle)];
    // The signed angle from press to now, within half a turn either way. Dragging past 180 degrees
    // flips the sign instead of counting on.
    const float radians = std::atan2(axis.Dot(pressed->Cross(*now)), pressed->Dot(*now));
    // The engine turns by positive angles the other way round from the cross product.
    m_degrees = Snapped(-radians * 180.0f / std::numbers::pi_v<float>, snapStep);
}

void GizmoDrag::ScaleTo(const Ray& ray, float snapStep)
{
    const auto along = AlongAxis(ray);
    if (!m_pressAlong || !along)
    {
        return;
    }
    // Dragging outwards by m_size doubles the scale.
    float factor = 1.0f + (*along - *m_pressAlong) / m_size;
    Vector3 primaryScale = m_primary.GetScale();
    const float startScale = Component(primaryScale, AxisIndexOf(m_handle));
    if (snapStep > 0.0f && startScale != 0.0f)
    {
        // The primary entity's scale goes in whole steps.
        factor = Snapped(startScale * factor - startScale, snapStep) / startScale + 1.0f;
    }
    // Applied after snapping, so a drag that snaps to zero or below ends at the smallest factor,
    // off the step.
    m_factor = std::max(factor, kSmallestScaleFactor);
}

Transform GizmoDrag::Apply(const Transform& start) const
{
    Transform result = start;
    const Vector3 fromCentre = start.GetPosition() - m_frame.centre;
    const int index = AxisIndexOf(m_handle);
    switch (m_mode)
    {
        case GizmoMode::Move:
            result.SetPosition(start.GetPosition() + m_offset);
            break;
        case GizmoMode::Rotate:
        {
            // Leaves the transform exactly as it was, without rounding from a turn by nothing.
            if (m_degrees == 0.0f)
            {
                break;
            }
            const Vector3& axis = m_frame.axes[index];
            // The position circles the centre while RotateAround turns the entity itself by the
            // same angle, so a group turns as one body.
            result.SetPosition(m_frame.centre + Turning(axis, m_degrees).TransformDirection(fromCentre));
            result.RotateAround(axis, m_degrees);
            break;
        }
        case GizmoMode::Scale:
        {
            Vector3 scale = start.GetScale();
            Component(scale, index) *= m_factor;
            result.SetScale(scale);
            // Around the centre along the handle, so that entities spread apart or together.
            const Vector3& axis = m_frame.axes[index];
            // With factor 2, an entity 3 units along the axis moves 3 further, to 6; offsets
            // across the axis do not change.
            result.SetPosition(start.GetPosition() + axis * ((m_factor - 1.0f) * fromCentre.Dot(axis)));
            break;
        }
    }
    return result;
}
}  // namespace ZelvarEditor::Core
