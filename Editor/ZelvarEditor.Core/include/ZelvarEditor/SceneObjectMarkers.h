// What the scene view shows of the scene's objects that have no mesh of their own, as overlay
// lines: spline curves, the scene camera's frustum, point-light markers (with their reach when
// the lights are selected) and directional-light arrows; and which of them a view point picks.
#pragma once

#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <memory>
#include <optional>
#include <vector>

namespace ZelvarEditor::Core
{
// The curve of a spline entity as the game draws it (its segments, placed with the entity's
// transform); none for an entity without a spline renderer.
std::vector<ZelvarEngine::Rendering::OverlayLine> SplineCurveLines(const ZelvarEngine::GameEntity& entity);

// The scene camera's frustum from its near plane to a short distance ahead: both rectangles and
// the four edges joining their corners.
std::vector<ZelvarEngine::Rendering::OverlayLine> CameraFrustumLines(
    const ZelvarEngine::PerspectiveCamera& camera);

// Each point light as a small star in its colour, sized for `view`, with circles of its radius
// about its three axes when `lightsSelected`; each directional light as an arrow along its
// direction, hanging above the world's origin.
std::vector<ZelvarEngine::Rendering::OverlayLine> LightMarkerLines(
    const ZelvarEngine::Scene& scene, const ZelvarEngine::PerspectiveCamera& view, bool lightsSelected);

// Adds to `overlay`'s on-top lines the scene camera's frustum and the lights' markers, and the
// spline curves when `splines` (a view that draws splines itself leaves them out).
void AddSceneObjectLines(ZelvarEngine::Rendering::OverlayLines& overlay, const ZelvarEngine::Scene& scene,
                         const ZelvarEngine::PerspectiveCamera& view, bool lightsSelected, bool splines);

// Where the arrow of the directional light at `index` starts.
ZelvarEngine::Vector3 DirectionalLightAnchor(size_t index);

// The spline entity whose curve passes within a few pixels of `point`, the nearest one first;
// null when none does.
std::shared_ptr<ZelvarEngine::GameEntity> PickSpline(const ZelvarEngine::Scene& scene,
                                                     const ZelvarEngine::PerspectiveCamera& view,
                                                     const ViewPoint& point);

enum class SceneMarker
{
    Lights,
    Camera,
};

// The marker within a few pixels of `point` (a light's star or arrow, the scene camera's
// frustum); empty when no marker is there.
std::optional<SceneMarker> PickMarker(const ZelvarEngine::Scene& scene,
                                      const ZelvarEngine::PerspectiveCamera& view, const ViewPoint& point);
}  // namespace ZelvarEditor::Core
