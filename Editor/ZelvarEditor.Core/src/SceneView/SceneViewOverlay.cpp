#include <ZelvarEditor/SceneViewOverlay.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Color;
using ZelvarEngine::Vector3;
using ZelvarEngine::Rendering::OverlayLine;

namespace
{
// Lines on each side of the camera.
constexpr int kGridHalfCount = 40;
// Above this height the grid's lines are ten units apart.
constexpr float kCoarseGridHeight = 25.0f;
// How far off the grid's lines stay clear of each other on the screen grows with the square root
// of the camera's height times the spacing; this scale puts it where lines of a typical view come
// a few pixels apart.
constexpr float kFadeScale = 150.0f;
constexpr Color kGridColor{0.62f, 0.62f, 0.62f};
constexpr Color kXAxisColor{0.75f, 0.25f, 0.25f};
constexpr Color kZAxisColor{0.25f, 0.4f, 0.8f};

// Where the indicator sits in the view, in normalised device coordinates, how far in front of the
// camera it is drawn, and its length as a share of the view's height there.
constexpr float kIndicatorX = -0.86f;
constexpr float kIndicatorY = -0.78f;
constexpr float kIndicatorDistance = 1.0f;
constexpr float kIndicatorShare = 0.1f;
}  // namespace

namespace
{
float GridSpacing(const Vector3& eye)
{
    return std::fabs(eye.y) > kCoarseGridHeight ? 10.0f : 1.0f;
}
}  // namespace

float GroundGridFadeDistance(const ZelvarEngine::Camera& camera)
{
    const Vector3& eye = camera.GetTransform()->GetPosition();
    const float spacing = GridSpacing(eye);
    const float reach = kGridHalfCount * spacing;
    return std::clamp(std::sqrt(kFadeScale * std::max(std::fabs(eye.y), 1.0f) * spacing), 8.0f * spacing,
                      reach);
}

std::vector<OverlayLine> GroundGridLines(const ZelvarEngine::Camera& camera)
{
    const Vector3& eye = camera.GetTransform()->GetPosition();
    const float spacing = GridSpacing(eye);
    const float centreX = std::round(eye.x / spacing) * spacing;
    const float centreZ = std::round(eye.z / spacing) * spacing;
    const float reach = kGridHalfCount * spacing;
    std::vector<OverlayLine> lines;
    lines.reserve(2 * (2 * kGridHalfCount + 1));
    for (int i = -kGridHalfCount; i <= kGridHalfCount; ++i)
    {
        const float x = centreX + static_cast<float>(i) * spacing;
        const float z = centreZ + static_cast<float>(i) * spacing;
        // The line at x = 0 runs along the world's Z axis, the one at z = 0 along its X axis.
        lines.push_back(
            {{x, 0.0f, centreZ - reach}, {x, 0.0f, centreZ + reach}, x == 0.0f ? kZAxisColor : kGridColor});
        lines.push_back(
            {{centreX - reach, 0.0f, z}, {centreX + reach, 0.0f, z}, z == 0.0f ? kXAxisColor : kGridColor});
    }
    return lines;
}

std::vector<OverlayLine> SelectionOutline(const ZelvarEngine::GameEntity& entity)
{
    const auto bounds = BoundsOf(entity);
    if (!bounds || !entity.transform)
    {
        return {};
    }
    const ZelvarEngine::Matrix4 model = entity.transform->Matrix();
    // Corner i takes max on the axes whose bit is set: bit 0 x, bit 1 y, bit 2 z.
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
    {
        corners[i] = model.TransformPoint({(i & 1) ? bounds->max.x : bounds->min.x,
                                           (i & 2) ? bounds->max.y : bounds->min.y,
                                           (i & 4) ? bounds->max.z : bounds->min.z});
    }
    std::vector<OverlayLine> lines;
    for (int i = 0; i < 8; ++i)
    {
        for (const int bit : {1, 2, 4})
        {
            if ((i & bit) == 0)
            {
                lines.push_back({corners[i], corners[i | bit], kSelectionColor});
            }
        }
    }
    return lines;
}

std::vector<OverlayLine> AxisIndicatorLines(const ZelvarEngine::PerspectiveCamera& camera)
{
    const Ray ray = RayThroughView(camera, kIndicatorX, kIndicatorY);
    const ZelvarEngine::Transform& eye = *camera.GetTransform();
    // The point on the ray at the indicator's depth in front of the camera.
    const float depth = kIndicatorDistance / std::max(ray.direction.Dot(eye.Forward()), 1e-3f);
    const Vector3 origin = ray.origin + ray.direction * depth;
    const float length = kIndicatorShare * ViewHeightAt(camera, origin);
    return {{origin, origin + Vector3{length, 0.0f, 0.0f}, {0.95f, 0.3f, 0.3f}},
            {origin, origin + Vector3{0.0f, length, 0.0f}, {0.35f, 0.9f, 0.35f}},
            {origin, origin + Vector3{0.0f, 0.0f, length}, {0.35f, 0.55f, 1.0f}}};
}

ZelvarEngine::Rendering::OverlayLines SceneViewOverlay(
    const ZelvarEngine::PerspectiveCamera& camera,
    const std::vector<const ZelvarEngine::GameEntity*>& selected, const std::optional<GizmoView>& gizmo)
{
    ZelvarEngine::Rendering::OverlayLines overlay;
    overlay.depthTested = GroundGridLines(camera);
    overlay.fadeDistance = GroundGridFadeDistance(camera);
    for (const ZelvarEngine::GameEntity* entity : selected)
    {
        const auto box = SelectionOutline(*entity);
        overlay.onTop.insert(overlay.onTop.end(), box.begin(), box.end());
    }
    if (gizmo)
    {
        const auto lines =
            GizmoLines(gizmo->mode, gizmo->frame, camera, gizmo->viewPixels, gizmo->highlighted);
        overlay.onTop.insert(overlay.onTop.end(), lines.begin(), lines.end());
    }
    const auto indicator = AxisIndicatorLines(camera);
    overlay.onTop.insert(overlay.onTop.end(), indicator.begin(), indicator.end());
    return overlay;
}
}  // namespace ZelvarEditor::Core
