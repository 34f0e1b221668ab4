// The scene view's transform gizmo: a handle per axis that moves along, turns about or scales
// along that axis when dragged, and in Move mode a square between each two axes that moves in
// both. Its handles go along the world's axes or the entity's own (scaling always goes along the
// entity's own, as its scale does). Handles are drawn a few pixels wide with solid heads.
#pragma once

#include <ZelvarEditor/ScenePicking.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>

#include <array>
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

// A handle: one per axis, and Move's squares in the plane of two axes (XY lies across Z).
enum class GizmoAxis
{
    None,
    X,
    Y,
    Z,
    XY,
    YZ,
    ZX,
};

bool IsPlaneHandle(GizmoAxis handle);
// 0, 1 or 2 for the X, Y or Z handle, and for a plane square the axis across it (2 for XY).
int AxisIndexOf(GizmoAxis handle);

// Whether moving and turning go along the world's axes or the entity's own.
enum class GizmoSpace
{
    World,
    Local,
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

// Where the gizmo stands and where its X, Y and Z handles point (unit world directions).
struct GizmoFrame
{
    ZelvarEngine::Vector3 centre;
    std::array<ZelvarEngine::Vector3, 3> axes;
};

// The frame at `centre`: the world's axes, or those of `oriented` in Local space and for scaling.
GizmoFrame GizmoFrameFor(GizmoMode mode, GizmoSpace space, const ZelvarEngine::Transform& oriented,
                         const ZelvarEngine::Vector3& centre);

// The world length of the handles of a gizmo at `position`, so that they keep their size on screen.
float GizmoSize(const ZelvarEngine::PerspectiveCamera& camera, const ZelvarEngine::Vector3& position);

// The lines of the gizmo as `camera` sees it in a view `viewPixels` high (which sets how wide its
// strokes are); the `highlighted` handle stands out.
std::vector<ZelvarEngine::Rendering::OverlayLine> GizmoLines(GizmoMode mode, const GizmoFrame& frame,
                                                             const ZelvarEngine::PerspectiveCamera& camera,
                                                             float viewPixels, GizmoAxis highlighted);

// The handle under `point`: an axis handle within a few pixels, else a plane square it lies in;
// None when there is neither.
GizmoAxis GizmoAxisAt(GizmoMode mode, const ZelvarEngine::PerspectiveCamera& camera, const GizmoFrame& frame,
                      const ViewPoint& point);

// The corners of Move's square for `plane` (XY, YZ or ZX), on the side of each axis facing the
// eye; empty when the camera sees the plane nearly edge-on, which hides it.
std::optional<std::array<ZelvarEngine::Vector3, 4>> PlaneHandleCorners(const GizmoFrame& frame, float size,
                                                                       GizmoAxis plane,
                                                                       const ZelvarEngine::Vector3& eye);
}  // namespace ZelvarEditor::Core
