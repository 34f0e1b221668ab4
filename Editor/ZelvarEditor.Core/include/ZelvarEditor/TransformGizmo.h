// The scene view's transform gizmo: three handles on the selected entity, one per axis, that
// move it along, turn it about or scale it along that axis when dragged. Moving and turning go
// along the world's axes; scaling goes along the entity's own axes, as its scale does.
#pragma once

#include <ZelvarEditor/ScenePicking.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>

#include <optional>
#include <vector>

namespace ZelvarEditor::Core
{
enum class GizmoMode
{
    Move,
    Rotate,
    Scale,
};

enum class GizmoAxis
{
    None,
    X,
    Y,
    Z,
};

// A point of a view: normalised device coordinates (x to the right, y up, -1 to 1) and the view's
// size in pixels, so that handles are found within a few pixels whatever the view's size.
struct ViewPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// The world length of the handles of a gizmo at `position`, so that they keep their size on screen.
float GizmoSize(const ZelvarEngine::PerspectiveCamera& camera, const ZelvarEngine::Vector3& position);

// The lines of the gizmo on an entity with `transform`; the `highlighted` handle stands out.
std::vector<ZelvarEngine::Rendering::OverlayLine> GizmoLines(GizmoMode mode,
                                                             const ZelvarEngine::Transform& transform,
                                                             float size, GizmoAxis highlighted);

// The handle nearest to `point` within a few pixels; None when no handle is that near.
GizmoAxis GizmoAxisAt(GizmoMode mode, const ZelvarEngine::PerspectiveCamera& camera,
                      const ZelvarEngine::Transform& transform, float size, const ViewPoint& point);

// One drag of a handle, from the pointer's ray at the press.
class GizmoDrag
{
public:
    GizmoDrag(GizmoMode mode, GizmoAxis axis, const ZelvarEngine::Transform& start, float size,
              const Ray& pressRay);

    // The transform for the pointer's ray now: the start, changed along the drag's axis only.
    // Where the ray tells nothing (it runs along the axis, or parallel to the turning plane), the
    // last transform stays.
    const ZelvarEngine::Transform& DragTo(const Ray& ray);

    GizmoMode GetMode() const { return m_mode; }
    const ZelvarEngine::Transform& GetStart() const { return m_start; }
    const ZelvarEngine::Transform& GetCurrent() const { return m_current; }

private:
    // Where along the handle's axis the ray passes nearest, in world units from the entity.
    std::optional<float> AlongAxis(const Ray& ray) const;
    // The direction from the entity to where the ray meets the plane the entity turns in.
    std::optional<ZelvarEngine::Vector3> InTurningPlane(const Ray& ray) const;

    GizmoMode m_mode;
    GizmoAxis m_axis;
    ZelvarEngine::Transform m_start;
    ZelvarEngine::Transform m_current;
    ZelvarEngine::Vector3 m_direction;
    float m_size;
    std::optional<float> m_pressAlong;
    std::optional<ZelvarEngine::Vector3> m_pressInPlane;
};
}  // namespace ZelvarEditor::Core
