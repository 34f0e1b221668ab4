// What the scene view draws over the scene: a ground grid on the world's y = 0 plane around the
// camera, fading out with distance, a box around each selected entity's mesh, the transform gizmo
// on the selection and an axis indicator in the view's lower-left corner.
#pragma once

#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <optional>
#include <vector>

namespace ZelvarEditor::Core
{
// The colour of the selected entity's box.
inline constexpr ZelvarEngine::Color kSelectionColor{1.0f, 0.55f, 0.1f};

// Grid lines one unit apart (ten once the camera is high above the ground), with the world's X and
// Z axes drawn in their colours where they cross the grid.
std::vector<ZelvarEngine::Rendering::OverlayLine> GroundGridLines(const ZelvarEngine::Camera& camera);
// How far from the camera the grid has faded out: where its lines would come too close together
// on the screen (farther for a higher camera), within the grid's reach.
float GroundGridFadeDistance(const ZelvarEngine::Camera& camera);

// The twelve edges of the box around the entity's mesh, placed with its transform; none without a mesh.
std::vector<ZelvarEngine::Rendering::OverlayLine> SelectionOutline(const ZelvarEngine::GameEntity& entity);

// Three short lines along the world's axes (X red, Y green, Z blue) that sit in the view's
// lower-left corner and turn with the camera.
std::vector<ZelvarEngine::Rendering::OverlayLine> AxisIndicatorLines(
    const ZelvarEngine::PerspectiveCamera& camera);

// The gizmo as a frame shows it, in a view `viewPixels` high.
struct GizmoView
{
    GizmoMode mode = GizmoMode::Move;
    GizmoFrame frame;
    GizmoAxis highlighted = GizmoAxis::None;
    float viewPixels = 1.0f;
};

// Everything above for one frame: a box for each of the `selected` entities and the `gizmo` when
// there is one.
ZelvarEngine::Rendering::OverlayLines SceneViewOverlay(
    const ZelvarEngine::PerspectiveCamera& camera,
    const std::vector<const ZelvarEngine::GameEntity*>& selected = {},
    const std::optional<GizmoView>& gizmo = std::nullopt);
}  // namespace ZelvarEditor::Core
