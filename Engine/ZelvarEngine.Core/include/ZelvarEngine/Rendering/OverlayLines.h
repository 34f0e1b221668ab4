// Lines an editor view draws over its scene: the ground grid, the selection's outline, the
// transform gizmo and the axis indicator. Positions are in world space and go through the same
// camera as the scene.
#pragma once

#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <vector>

namespace ZelvarEngine::Rendering
{
struct OverlayLine
{
    Vector3 from;
    Vector3 to;
    Color color;

    bool operator==(const OverlayLine&) const = default;
};

struct OverlayLines
{
    // Hidden where the scene's surfaces are nearer (the ground grid).
    std::vector<OverlayLine> depthTested;
    // Drawn over everything, in order (the selection's outline, the gizmo, the axis indicator).
    std::vector<OverlayLine> onTop;
    // The depth-tested lines fade out from half this distance from the camera to the whole
    // (the grid's far lines would alias into stripes); 0: they do not fade.
    float fadeDistance = 0.0f;

    bool operator==(const OverlayLines&) const = default;
};
}  // namespace ZelvarEngine::Rendering
