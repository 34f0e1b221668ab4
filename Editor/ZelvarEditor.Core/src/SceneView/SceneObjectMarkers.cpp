/*
 * Builds the line segments that stand for splines, the scene's own camera and its lights, and
 * tests clicks against those same segments. AddSceneObjectLines gathers them for drawing, while
 * PickSpline and PickMarker rebuild them and measure in pixels how far the click lies from them.
 * Both paths share CurvePoints, CameraFrustumLines and LightMarkerLines, so a change there alters
 * what is seen and what can be clicked together. The view parameter is the camera looked through,
 * whereas scene.camera is one of the things drawn.
 */
#include <ZelvarEditor/SceneObjectMarkers.h>
#include <ZelvarEditor/ScenePicking.h>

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
constexpr Color kSplineColor{1.0f, 0.85f, 0.35f};
constexpr Color kCameraColor{0.9f, 0.9f, 0.9f};
constexpr Color kDirectionalLightColor{1.0f, 0.95f, 0.55f};
// A curve is drawn with at most this many segments, whatever its renderer asks for.
constexpr int32_t kMostCurveSegments = 1024;
// How far past its near plane the scene camera's frustum is drawn.
constexpr float kFrustumLength = 2.0f;
// A point light's star spans this share of the view's height.
constexpr float kMarkerShare = 0.03f;
constexpr int kCircleSegments = 48;
constexpr float kArrowLength = 1.5f;
// Directional lights' arrows hang above the origin, side by side.
constexpr float kArrowHeight = 4.0f;
constexpr float kArrowSpacing = 1.0f;
// A click this near a curve or a marker, in pixels, picks it.
constexpr float kPickPixels = 6.0f;

// The points the curve is drawn through, in world space.
std::vector<Vector3> CurvePoints(const ZelvarEngine::GameEntity& entity,
                                 const ZelvarEngine::SplineRenderer& spline)
{
    // A count of zero or less becomes 1, which keeps the division in the loop away from zero; a
    // count of 5000 becomes 1024.
    const int32_t segments = std::clamp(spline.segmentCount, 1, kMostCurveSegments);
    const ZelvarEngine::Matrix4 model =
        entity.transform ? entity.transform->Matrix() : ZelvarEngine::Matrix4();
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(segments) + 1);
    // The end is included, since n segments need n + 1 points: 4 segments evaluate the curve at 0,
    // 0.25, 0.5, 0.75 and 1.
    for (int32_t i = 0; i <= segments; ++i)
    {
        points.push_back(model.TransformPoint(
            spline.curve.Evaluate(static_cast<float>(i) / static_cast<float>(segments))));
    }
    return points;
}

const ZelvarEngine::SplineRenderer* SplineOf(const ZelvarEngine::GameEntity& entity)
{
    // The cast gives null both for an entity without a renderer and for one with another kind of
    // renderer, so callers need a single check.
    return dynamic_cast<const ZelvarEngine::SplineRenderer*>(entity.renderer.get());
}

// The result is round only if u and v are unit vectors at right angles.
void AddCircle(std::vector<OverlayLine>& lines, const Vector3& centre, const Vector3& u, const Vector3& v,
               float radius, const Color& color)
{
    const auto at = [&](int i)
    {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        return centre + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle));
    };
    for (int i = 0; i < kCircleSegments; ++i)
    {
        lines.push_back({at(i), at(i + 1), color});
    }
}

// The marker's segments of one directional light: the shaft and the two barbs of its head.
std::vector<OverlayLine> ArrowLines(const Vector3& anchor, const Vector3& direction, const Color& color)
{
    // A zero direction cannot be normalised, so such a light is drawn pointing straight down.
    const Vector3 along = direction.Length() > 0.0f ? direction.Normalized() : Vector3{0.0f, -1.0f, 0.0f};
    const Vector3 tip = anchor + along * kArrowLength;
    // Any direction across the shaft.
    const Vector3 across =
        (std::fabs(along.y) < 0.9f ? along.Cross({0.0f, 1.0f, 0.0f}) : along.Cross({1.0f, 0.0f, 0.0f}))
            .Normalized();
    const Vector3 back = tip - along * (0.25f * kArrowLength);
    const float barb = 0.12f * kArrowLength;
    return {{anchor, tip, color}, {tip, back + across * barb, color}, {tip, back - across * barb, color}};
}

bool NearAny(const std::vector<OverlayLine>& lines, const ZelvarEngine::PerspectiveCamera& view,
             const ViewPoint& point)
{
    return std::ranges::any_of(lines,
                               [&](const OverlayLine& line)
                               {
                                   const auto distance = PixelDistanceToSegment(
                                       view, point.x, point.y, point.width, point.height, line.from, line.to);
                                   // A segment that could not be projected has no distance and
                                   // counts as a miss.
                                   return distance && *distance <= kPickPixels;
                               });
}

std::vector<OverlayLine> PointLightStar(const ZelvarEngine::PointLight& light,
                                        const ZelvarEngine::PerspectiveCamera& view)
{
    // Sized from the view's height at the light's depth, so the star keeps its size on screen as
    // the camera moves away: where the view is 10 units high, half is 0.15 and each line is 0.3
    // long.
    const float half = 0.5f * kMarkerShare * ViewHeightAt(view, light.position);
    const Color color{light.color.r, light.color.g, light.color.b};
    std::vector<OverlayLine> lines;
    for (const Vector3& axis :
         {Vector3{1.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}})
    {
        lines.push_back({light.position - axis * half, light.position + axis * half, color});
    }
    return lines;
}
}  // namespace

std::vector<OverlayLine> SplineCurveLines(const ZelvarEngine::GameEntity& entity)
{
    const ZelvarEngine::SplineRenderer* spline = SplineOf(entity);
    if (spline == nullptr)
    {
        return {};
    }
    const std::vector<Vector3> points = CurvePoints(entity, *spline);
    std::vector<OverlayLine> lines;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        lines.push_back({points[i], points[i + 1], kSplineColor});
    }
    return lines;
}

// The camera must have a transform, which is dereferenced here without a check.
std::vector<OverlayLine> CameraFrustumLines(const ZelvarEngine::PerspectiveCamera& camera)
{
    const ZelvarEngine::Transform& eye = *camera.GetTransform();
    // Half the vertical field of view in radians: dividing by 360 instead of 180 takes the half,
    // so 60 degrees gives about 0.524.
    const float halfAngle = camera.GetFovAngle() * std::numbers::pi_v<float> / 360.0f;
    const auto rectangle = [&](float depth)
    {
        const float halfHeight = depth * std::tan(halfAngle);
        const float halfWidth = halfHeight * camera.GetAspect();
        const Vector3 centre = eye.GetPosition() + eye.Forward() * depth;
        // The corners go round the rectangle in order, which lets the loop below join each one to
        // the next; another order would draw diagonals.
        return std::array<Vector3, 4>{centre - eye.Right() * halfWidth - eye.Up() * halfHeight,
                                      centre + eye.Right() * halfWidth - eye.Up() * halfHeight,
                                      centre + eye.Right() * halfWidth + eye.Up() * halfHeight,
                                      centre - eye.Right() * halfWidth + eye.Up() * halfHeight};
    };
    const std::array<Vector3, 4> nearCorners = rectangle(camera.GetNearZ());
    // The far end stops at the camera's far plane if that comes first: near 0.1 and far 1000 give
    // a depth of 2.1, near 0.1 and far 1 give 1.
    const std::array<Vector3, 4> farCorners =
        rectangle(std::min(camera.GetNearZ() + kFrustumLength, camera.GetFarZ()));
    std::vector<OverlayLine> lines;
    // Each pass adds a near edge, a far edge and the edge between the two rectangles, 12 lines in
    // all; the modulo joins corner 3 back to corner 0.
    for (size_t i = 0; i < 4; ++i)
    {
        lines.push_back({nearCorners[i], nearCorners[(i + 1) % 4], kCameraColor});
        lines.push_back({farCorners[i], farCorners[(i + 1) % 4], kCameraColor});
        lines.push_back({nearCorners[i], farCorners[i], kCameraColor});
    }
    return lines;
}

// The place follows from the light's index in scene.directionalLights: index 3 stands at (3, 4,
// 0), and removing an earlier light moves the later arrows along.
Vector3 DirectionalLightAnchor(size_t index)
{
    return {static_cast<float>(index) * kArrowSpacing, kArrowHeight, 0.0f};
}

std::vector<OverlayLine> LightMarkerLines(const ZelvarEngine::Scene& scene,
                                          const ZelvarEngine::PerspectiveCamera& view, bool lightsSelected)
{
    std::vector<OverlayLine> lines;
    for (const ZelvarEngine::PointLight& light : scene.pointLights)
    {
        const std::vector<OverlayLine> star = PointLightStar(light, view);
        lines.insert(lines.end(), star.begin(), star.end());
        if (lightsSelected && light.radius > 0.0f)
        {
            const Color color{light.color.r, light.color.g, light.color.b};
            const Vector3 x{1.0f, 0.0f, 0.0f};
            const Vector3 y{0.0f, 1.0f, 0.0f};
            const Vector3 z{0.0f, 0.0f, 1.0f};
            // Three circles at right angles outline the sphere of the light's radius, in world
            // units, so they grow on screen as the view comes nearer.
            AddCircle(lines, light.position, x, y, light.radius, color);
            AddCircle(lines, light.position, x, z, light.radius, color);
            AddCircle(lines, light.position, y, z, light.radius, color);
        }
    }
    for (size_t i = 0; i < scene.directionalLights.size(); ++i)
    {
        const std::vector<OverlayLine> arrow = ArrowLines(
            DirectionalLightAnchor(i), scene.directionalLights[i].direction, kDirectionalLightColor);
        lines.insert(lines.end(), arrow.begin(), arrow.end());
    }
    return lines;
}

void AddSceneObjectLines(ZelvarEngine::Rendering::OverlayLines& overlay, const ZelvarEngine::Scene& scene,
                         const ZelvarEngine::PerspectiveCamera& view, bool lightsSelected, bool splines)
{
    const auto append = [&](const std::vector<OverlayLine>& lines)
    { overlay.onTop.insert(overlay.onTop.end(), lines.begin(), lines.end()); };
    // The flag governs the curves alone; the camera's frustum and the lights' markers do not
    // depend on it.
    if (splines)
    {
        for (const auto& entity : scene.entities)
        {
            if (entity)
            {
                append(SplineCurveLines(*entity));
            }
        }
    }
    // A scene without a camera, or with one that is not a PerspectiveCamera, gives null here and
    // draws no frustum.
    if (const auto* camera = dynamic_cast<const ZelvarEngine::PerspectiveCamera*>(scene.camera.get());
        camera != nullptr && camera->GetTransform())
    {
        append(CameraFrustumLines(*camera));
    }
    append(LightMarkerLines(scene, view, lightsSelected));
}

// Compares distances on screen alone, so of two curves near the click the one closer to it in
// pixels wins, even if it lies farther from the camera.
std::shared_ptr<ZelvarEngine::GameEntity> PickSpline(const ZelvarEngine::Scene& scene,
                                                     const ZelvarEngine::PerspectiveCamera& view,
                                                     const ViewPoint& point)
{
    std::shared_ptr<ZelvarEngine::GameEntity> picked;
    float nearest = kPickPixels;
    for (const auto& entity : scene.entities)
    {
        const ZelvarEngine::SplineRenderer* spline = entity ? SplineOf(*entity) : nullptr;
        if (spline == nullptr)
        {
            continue;
        }
        const std::vector<Vector3> points = CurvePoints(*entity, *spline);
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            const auto distance = PixelDistanceToSegment(view, point.x, point.y, point.width, point.height,
                                                         points[i], points[i + 1]);
            // As nearest starts at the limit, one comparison serves as cut-off and as search: of
            // 9, 5 and 5.5 the first is out of reach, the second is taken and the third loses to
            // it. On a tie the later entity wins.
            if (distance && *distance <= nearest)
            {
                picked = entity;
                nearest = *distance;
            }
        }
    }
    return picked;
}

// Lights are tested before the camera, so where their markers overlap the click goes to the
// lights. The result tells the kind of marker, not which light was hit.
std::optional<SceneMarker> PickMarker(const ZelvarEngine::Scene& scene,
                                      const ZelvarEngine::PerspectiveCamera& view, const ViewPoint& point)
{
    // The lights' stars and arrows, without the radius circles: those surround other objects.
    if (NearAny(LightMarkerLines(scene, view, false), view, point))
    {
        return SceneMarker::Lights;
    }
    const auto* camera = dynamic_cast<const ZelvarEngine::PerspectiveCamera*>(scene.camera.get());
    if (camera != nullptr && camera->GetTransform() && NearAny(CameraFrustumLines(*camera), view, point))
    {
        return SceneMarker::Camera;
    }
    return std::nullopt;
}
}  // namespace ZelvarEditor::Core
