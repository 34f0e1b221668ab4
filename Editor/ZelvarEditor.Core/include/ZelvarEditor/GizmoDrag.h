// One drag of a transform gizmo's handle: from the pointer's ray at the press and now, the change
// along the grabbed axis or plane only (a move, a turn or a scale about the gizmo's centre), in
// steps while snapping, applied to each dragged transform.
#pragma once

#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Math/Transform.h>

#include <optional>

namespace ZelvarEditor::Core
{
// The steps a snapping drag goes in: world units for moving, degrees for turning, and scale for
// scaling (of the entity the gizmo is oriented by).
struct SnapSteps
{
    float move = 0.5f;
    float rotate = 15.0f;
    float scale = 0.1f;

    float For(GizmoMode mode) const;
};

class GizmoDrag
{
public:
    // `primary` is the transform the frame is oriented by, whose scale a snapping scale steps.
    GizmoDrag(GizmoMode mode, GizmoAxis handle, const GizmoFrame& frame, float size,
              const ZelvarEngine::Transform& primary, const Ray& pressRay);

    // Follows the pointer's ray; with a `snapStep` above 0 the change goes in steps of it. Where
    // the ray tells nothing (it runs along the axis, or parallel to the plane), the last change stays.
    void DragTo(const Ray& ray, float snapStep = 0.0f);

    // `start` changed by the drag so far, turned and scaled about the gizmo's centre.
    ZelvarEngine::Transform Apply(const ZelvarEngine::Transform& start) const;

    GizmoMode GetMode() const { return m_mode; }
    GizmoAxis GetHandle() const { return m_handle; }

private:
    // Where along the handle's axis the ray passes nearest, in world units from the centre.
    std::optional<float> AlongAxis(const Ray& ray) const;
    // Where the ray meets the plane through the centre across `normal`.
    std::optional<ZelvarEngine::Vector3> InPlane(const Ray& ray, const ZelvarEngine::Vector3& normal) const;
    // The direction from the centre to where the ray meets the plane the handle turns in.
    std::optional<ZelvarEngine::Vector3> InTurningPlane(const Ray& ray) const;
    void MoveTo(const Ray& ray, float snapStep);
    void TurnTo(const Ray& ray, float snapStep);
    void ScaleTo(const Ray& ray, float snapStep);

    GizmoMode m_mode;
    GizmoAxis m_handle;
    GizmoFrame m_frame;
    float m_size;
    ZelvarEngine::Transform m_primary;
    std::optional<float> m_pressAlong;
    std::optional<ZelvarEngine::Vector3> m_pressInPlane;
    // The change so far.
    ZelvarEngine::Vector3 m_offset;
    float m_degrees = 0.0f;
    float m_factor = 1.0f;
};
}  // namespace ZelvarEditor::Core
