// What the scene view draws of the scene's splines, camera and lights, and what a click near them
// picks; and the grid's fade with the camera's height.
#include "ViewTestCamera.h"

#include <ZelvarEditor/SceneObjectMarkers.h>
#include <ZelvarEditor/SceneViewOverlay.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::Transform;
using ZelvarEngine::Vector3;

// Where a world point appears, moved `pixelsUp` up the view.
ViewPoint PointAt(const ZelvarEngine::PerspectiveCamera& camera, const Vector3& world, float pixelsUp = 0.0f)
{
    // View positions run from -1 to 1, so the view's full height is 2 and one pixel is 2 /
    // kViewPixels. Moving up by half the view's pixels adds 1.
    const auto ndc = ViewPosition(camera, world);
    EXPECT_TRUE(ndc.has_value());
    return {ndc->x, ndc->y + 2.0f * pixelsUp / kViewPixels, kViewPixels, kViewPixels};
}

// Allows for float rounding: points less than 0.0001 apart count as the same.
bool Near(const Vector3& a, const Vector3& b)
{
    return (a - b).Length() < 1e-4f;
}

// A spline of 8 segments placed 5 units ahead by its entity's transform, rising from x = -1 to 1.
std::shared_ptr<ZelvarEngine::GameEntity> MakeSpline()
{
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("Road");
    auto spline = std::make_shared<ZelvarEngine::SplineRenderer>();
    spline->segmentCount = 8;
    // The curve does not reach the middle control point. At parameter 0.5 its height is 0.25 * 0 +
    // 0.5 * 1 + 0.25 * 0 = 0.5.
    spline->curve = {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    entity->renderer = spline;
    // The control points have z = 0, so a result at z = 5 shows that the entity's transform was
    // applied.
    entity->transform->SetPosition({0.0f, 0.0f, 5.0f});
    return entity;
}

// Checks the line count, both ends and every joint, so neither a gap nor a missing segment can
// pass.
TEST(SceneObjectMarkers, ASplineIsDrawnThroughItsSegmentsWhereItsEntityPlacesIt)
{
    const auto lines = SplineCurveLines(*MakeSpline());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(Near(lines.front().from, {-1.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(Near(lines.back().to, {1.0f, 0.0f, 5.0f}));
    for (size_t i = 1; i < lines.size(); ++i)
    {
        EXPECT_TRUE(Near(lines[i - 1].to, lines[i].from)) << "segment " << i << " continues the curve";
    }
    // An entity without a spline gives no lines instead of failing.
    EXPECT_TRUE(SplineCurveLines(ZelvarEngine::GameEntity("Plain")).empty());
}

TEST(SceneObjectMarkers, AClickWithinAFewPixelsOfACurvePicksItsEntity)
{
    const auto camera = StraightCamera();
    ZelvarEngine::Scene scene;
    const auto spline = MakeSpline();
    scene.entities.push_back(spline);
    // The curve's apex, at parameter 0.5: (0, 0.5, 5).
    const Vector3 apex{0.0f, 0.5f, 5.0f};
    // The cases bracket the pick distance, with a hit at 4 pixels and a miss at 30, without fixing
    // its exact value.
    const struct
    {
        float pixelsUp;
        bool picked;
    } cases[] = {{0.0f, true}, {4.0f, true}, {30.0f, false}};
    for (const auto& check : cases)
    {
        // At the apex the curve runs level: the vertical offset is the distance to it.
        EXPECT_EQ(PickSpline(scene, camera, PointAt(camera, apex, check.pixelsUp)) == spline, check.picked)
            << check.pixelsUp << " pixels off";
    }
}

TEST(SceneObjectMarkers, TheSceneCameraShowsItsFrustumFromTheNearPlaneAShortWayOn)
{
    // Near plane 0.5, far plane 100, twice as wide as high, 90 degrees of view.
    const ZelvarEngine::PerspectiveCamera camera{std::make_shared<Transform>(), 0.5f, 100.0f, 2.0f, 90.0f};
    const auto lines = CameraFrustumLines(camera);
    // Twelve edges: four around the near rectangle, four around the far one and four joining them.
    ASSERT_EQ(lines.size(), 12u);
    // Both start beyond any expected value, so the first corner replaces them.
    float nearest = 1e9f;
    float farthest = 0.0f;
    for (const auto& line : lines)
    {
        // Half of 90 degrees has a tangent of 1, so a near corner at z = 0.5 lies at |y| = 0.5 and
        // |x| = 1.
        for (const Vector3& end : {line.from, line.to})
        {
            nearest = std::min(nearest, end.z);
            farthest = std::max(farthest, end.z);
            // 90 degrees high, twice as wide: |y| = z and |x| = 2z at every corner.
            EXPECT_NEAR(std::fabs(end.y), end.z, 1e-4f);
            EXPECT_NEAR(std::fabs(end.x), 2.0f * end.z, 1e-4f);
        }
    }
    EXPECT_NEAR(nearest, 0.5f, 1e-5f);
    EXPECT_GT(farthest, nearest + 1.0f);
    EXPECT_LT(farthest, 10.0f) << "a short way, not to the far plane";
}

// Compares the same scene drawn with and without the selection, so the extra lines can be counted
// by difference.
TEST(SceneObjectMarkers, PointLightsShowTheirRadiusOnlyWhenTheLightsAreSelected)
{
    const auto camera = StraightCamera();
    ZelvarEngine::Scene scene;
    ZelvarEngine::PointLight light;
    light.position = {0.0f, 0.0f, 10.0f};
    light.radius = 3.0f;
    scene.pointLights.push_back(light);
    ZelvarEngine::DirectionalLight sun;
    sun.direction = {0.0f, -1.0f, 0.0f};
    scene.directionalLights.push_back(sun);

    const auto unselected = LightMarkerLines(scene, camera, false);
    const auto selected = LightMarkerLines(scene, camera, true);
    ASSERT_GT(selected.size(), unselected.size());
    size_t onTheRadius = 0;
    for (const auto& line : selected)
    {
        // Counts lines that start 3 units from the light, within a thousandth.
        onTheRadius += std::fabs((line.from - light.position).Length() - 3.0f) < 1e-3f ? 1 : 0;
    }
    // Holds only if every added line starts on the radius and no line of the plain marker does.
    EXPECT_EQ(onTheRadius, selected.size() - unselected.size()) << "the added lines lie on the radius";
    // The arrow starts at its anchor and points along the light.
    bool arrow = false;
    for (const auto& line : unselected)
    {
        // The sun shines straight down, so its arrow has to end more than one unit below the
        // anchor of light 0.
        arrow = arrow || (Near(line.from, DirectionalLightAnchor(0)) && line.to.y < line.from.y - 1.0f);
    }
    EXPECT_TRUE(arrow);
}

TEST(SceneObjectMarkers, AClickOnALightOrTheCameraPicksItsMarker)
{
    // The view stands back and to the side of the scene's camera, which looks along +Z.
    const ZelvarEngine::PerspectiveCamera view{
        std::make_shared<Transform>(Vector3{0.0f, 0.0f, -10.0f}, Vector3{1.0f, 1.0f, 1.0f},
                                    Vector3{0.0f, 1.0f, 0.0f}, 0.0f),
        0.1f, 100.0f, 1.0f, 90.0f};
    ZelvarEngine::Scene scene;
    // The camera and the light sit at x = 3 and x = -3. From 10 units back with a 90-degree view
    // they appear at about 0.3 and -0.3, far enough apart that one click cannot mean both.
    scene.camera = std::make_shared<ZelvarEngine::PerspectiveCamera>(
        std::make_shared<Transform>(Vector3{3.0f, 0.0f, 0.0f}, Vector3{1.0f, 1.0f, 1.0f},
                                    Vector3{0.0f, 1.0f, 0.0f}, 0.0f),
        0.5f, 100.0f, 1.0f, 60.0f);
    ZelvarEngine::PointLight light;
    light.position = {-3.0f, 0.0f, 0.0f};
    scene.pointLights.push_back(light);

    EXPECT_EQ(PickMarker(scene, view, PointAt(view, light.position)), SceneMarker::Lights);
    // The frustum's far rectangle's left edge.
    const auto frustum =
        CameraFrustumLines(*std::static_pointer_cast<ZelvarEngine::PerspectiveCamera>(scene.camera));
    // Takes the click point from the drawn lines themselves, so the test follows the frustum's
    // shape. It does depend on the order in which the lines are returned.
    EXPECT_EQ(PickMarker(scene, view, PointAt(view, frustum[1].from)), SceneMarker::Camera);
    // A point 3 units below the middle, away from both markers, picks nothing.
    EXPECT_EQ(PickMarker(scene, view, PointAt(view, {0.0f, -3.0f, 0.0f})), std::nullopt);
}

TEST(SceneViewOverlay, TheGridFadesFartherOutForAHigherCameraWithinItsReach)
{
    // Builds a camera at the given height, turned 30 degrees about the X axis, and returns its
    // fade distance. Only the height differs between calls.
    const auto at = [](float height)
    {
        const ZelvarEngine::PerspectiveCamera camera{
            std::make_shared<Transform>(Vector3{0.0f, height, 0.0f}, Vector3{1.0f, 1.0f, 1.0f},
                                        Vector3{1.0f, 0.0f, 0.0f}, 30.0f),
            0.1f, 1000.0f, 1.0f, 45.0f};
        return GroundGridFadeDistance(camera);
    };
    // The checks are bounds and an ordering, not exact distances, so the fade can be tuned as long
    // as it grows with height and keeps within the reach of the grid in use.
    EXPECT_GT(at(2.0f), 5.0f);
    EXPECT_GT(at(10.0f), at(2.0f));
    EXPECT_LE(at(20.0f), 40.0f) << "the fine grid reaches 40 units";
    EXPECT_GT(at(100.0f), 40.0f) << "the coarse grid reaches farther";
    // This camera stands at the origin, at height 0, where a fade that only scaled with height
    // would shrink to nothing.
    const auto overlay = SceneViewOverlay(ZelvarEngine::PerspectiveCamera{std::make_shared<Transform>(), 0.1f, 100.0f, 1.0f, 45.0f});
    EXPECT_GT(overlay.fadeDistance, 0.0f);
}
}  // namespace
}  // namespace ZelvarEditor::Core
