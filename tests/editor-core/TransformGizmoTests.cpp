// The scene view's gizmo and overlay: which handle a pointer grabs, what dragging each handle does
// to a transform, and the lines drawn over the scene.
#include "ViewTestCamera.h"

#include <ZelvarEditor/SceneViewOverlay.h>
#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::Transform;
using ZelvarEngine::Vector3;

// The pointer's ray towards a world point, from the camera at the origin.
Ray RayTowards(const Vector3& point)
{
    return {{}, point.Normalized()};
}

// The view point where a world point appears.
ViewPoint PointAt(const ZelvarEngine::PerspectiveCamera& camera, const Vector3& world)
{
    const auto ndc = ViewPosition(camera, world);
    EXPECT_TRUE(ndc.has_value());
    return {ndc->x, ndc->y, kViewPixels, kViewPixels};
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

const Vector3 kCentre{0.0f, 0.0f, 5.0f};

Transform EntityAt(const Vector3& position)
{
    Transform transform;
    transform.SetPosition(position);
    return transform;
}

TEST(TransformGizmo, KeepsItsSizeOnScreen)
{
    const auto camera = StraightCamera();
    // A 90-degree view spans twice the depth; the handles take 15% of that.
    EXPECT_NEAR(GizmoSize(camera, {0.0f, 0.0f, 5.0f}), 1.5f, 1e-4f);
    EXPECT_NEAR(GizmoSize(camera, {3.0f, 0.0f, 10.0f}), 3.0f, 1e-4f);
}

struct GrabCase
{
    const char* name;
    GizmoMode mode;
    Vector3 offset;  // from the entity, in units of the gizmo's size
    GizmoAxis expected;
};

class GizmoGrabTest : public ::testing::TestWithParam<GrabCase>
{
};

TEST_P(GizmoGrabTest, GrabsTheHandleUnderThePointer)
{
    const auto camera = StraightCamera();
    const Transform entity = EntityAt(kCentre);
    const float size = GizmoSize(camera, kCentre);
    const ViewPoint point = PointAt(camera, kCentre + GetParam().offset * size);
    EXPECT_EQ(GizmoAxisAt(GetParam().mode, camera, entity, size, point), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    TransformGizmo, GizmoGrabTest,
    ::testing::Values(
        GrabCase{"MoveXShaft", GizmoMode::Move, {0.6f, 0.0f, 0.0f}, GizmoAxis::X},
        GrabCase{"MoveYTip", GizmoMode::Move, {0.0f, 1.0f, 0.0f}, GizmoAxis::Y},
        GrabCase{"MoveBesideTheHandles", GizmoMode::Move, {0.5f, 0.5f, 0.0f}, GizmoAxis::None},
        GrabCase{"ScaleXShaft", GizmoMode::Scale, {0.4f, 0.0f, 0.0f}, GizmoAxis::X},
        // The Z circle faces the camera; the X and Y circles are seen edge-on.
        GrabCase{"RotateZCircle", GizmoMode::Rotate, {0.7071f, 0.7071f, 0.0f}, GizmoAxis::Z},
        GrabCase{"RotateInsideTheCircles", GizmoMode::Rotate, {0.35f, 0.35f, 0.0f}, GizmoAxis::None}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TransformGizmo, MovingAlongAnAxisChangesThatCoordinateOnly)
{
    const Transform start = EntityAt(kCentre);
    GizmoDrag drag(GizmoMode::Move, GizmoAxis::X, start, 1.5f,
                   RayTowards(kCentre + Vector3{0.5f, 0.0f, 0.0f}));
    const Transform& moved = drag.DragTo(RayTowards(kCentre + Vector3{2.5f, 0.0f, 0.0f}));
    ExpectNear(moved.GetPosition(), kCentre + Vector3{2.0f, 0.0f, 0.0f}, "moved along X");
    EXPECT_EQ(moved.GetScale(), start.GetScale());
    EXPECT_EQ(moved.GetRotationAngle(), start.GetRotationAngle());
    // A pointer that also goes up still moves the entity along X only.
    const Vector3 diagonal = drag.DragTo(RayTowards(kCentre + Vector3{2.5f, 1.0f, 0.0f})).GetPosition();
    EXPECT_GT(diagonal.x, 1.0f);
    EXPECT_EQ(diagonal.y, kCentre.y);
    EXPECT_EQ(diagonal.z, kCentre.z);
    ExpectNear(drag.GetStart().GetPosition(), kCentre, "the start stays");
}

TEST(TransformGizmo, ARayAlongTheAxisKeepsTheLastTransform)
{
    // The Z handle points away from the camera: a pointer over the entity runs along it.
    GizmoDrag drag(GizmoMode::Move, GizmoAxis::Z, EntityAt(kCentre), 1.5f,
                   RayTowards(kCentre + Vector3{0.0f, 0.2f, 0.0f}));
    const Vector3 afterFirst = drag.DragTo(RayTowards(kCentre + Vector3{0.0f, 0.5f, 1.0f})).GetPosition();
    EXPECT_EQ(afterFirst.x, kCentre.x);
    EXPECT_EQ(afterFirst.y, kCentre.y);
    ExpectNear(drag.DragTo(RayTowards(kCentre)).GetPosition(), afterFirst, "nothing learnt from the ray");
}

TEST(TransformGizmo, TurningFollowsThePointerAroundTheAxis)
{
    GizmoDrag drag(GizmoMode::Rotate, GizmoAxis::Z, EntityAt(kCentre), 1.5f,
                   RayTowards(kCentre + Vector3{1.5f, 0.0f, 0.0f}));
    const Transform& turned = drag.DragTo(RayTowards(kCentre + Vector3{0.0f, 1.5f, 0.0f}));
    // What pointed along X now points where the pointer went.
    ExpectNear(turned.RotateMatrix().TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f}, "X turned");
    ExpectNear(turned.RotateMatrix().TransformDirection({0.0f, 0.0f, 1.0f}), {0.0f, 0.0f, 1.0f}, "Z kept");
    ExpectNear(turned.GetPosition(), kCentre, "turning does not move");
}

TEST(TransformGizmo, ScalingGoesAlongTheEntitysOwnAxisAndNeverReachesZero)
{
    // Turned a quarter about Z, the entity's own X axis points along the world's Y.
    Transform start = EntityAt(kCentre);
    start.SetScale({2.0f, 3.0f, 4.0f});
    start.SetRotation({0.0f, 0.0f, 1.0f}, 90.0f);
    const Vector3 ownX = start.RotateMatrix().TransformDirection({1.0f, 0.0f, 0.0f});
    GizmoDrag drag(GizmoMode::Scale, GizmoAxis::X, start, 1.5f, RayTowards(kCentre + ownX * 1.5f));
    const Transform& doubled = drag.DragTo(RayTowards(kCentre + ownX * 3.0f));
    ExpectNear(doubled.GetScale(), {4.0f, 3.0f, 4.0f}, "the handle's length doubled");
    const Transform& smallest = drag.DragTo(RayTowards(kCentre - ownX * 3.0f));
    EXPECT_GT(smallest.GetScale().x, 0.0f);
    EXPECT_EQ(smallest.GetScale().y, 3.0f);
}

std::shared_ptr<ZelvarEngine::GameEntity> Sphere()
{
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("Sphere");
    auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
    renderer->mesh = ZelvarEngine::ShapeBuilder::CreateSphere(0.5f);
    entity->renderer = renderer;
    entity->transform->SetPosition({1.0f, 2.0f, 3.0f});
    entity->transform->SetScale({2.0f, 2.0f, 2.0f});
    return entity;
}

TEST(SceneViewOverlay, TheSelectionBoxHoldsTheScaledMesh)
{
    const auto lines = SelectionOutline(*Sphere());
    ASSERT_EQ(lines.size(), 12u);
    Vector3 low = lines.front().from;
    Vector3 high = lines.front().from;
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.color, kSelectionColor);
        for (const Vector3& p : {line.from, line.to})
        {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }
    ExpectNear(low, {0.0f, 1.0f, 2.0f}, "lowest corner");
    ExpectNear(high, {2.0f, 3.0f, 4.0f}, "highest corner");
    EXPECT_TRUE(SelectionOutline(ZelvarEngine::GameEntity("No mesh")).empty());
}

TEST(SceneViewOverlay, TheGridLiesOnTheGroundAroundTheCameraWithTheWorldAxesInColour)
{
    auto camera = StraightCamera();
    camera.GetTransform()->SetPosition({30.3f, 2.0f, -40.0f});
    const auto lines = GroundGridLines(camera);
    bool sawZAxis = false;
    for (const auto& line : lines)
    {
        EXPECT_NEAR(line.from.y, 0.0f, 0.02f) << "on the ground";
        EXPECT_EQ(line.to.y, line.from.y);
        sawZAxis = sawZAxis || (line.from.x == 0.0f && line.to.x == 0.0f && line.color.b > line.color.r);
    }
    EXPECT_TRUE(sawZAxis) << "x = 0 is within reach of x = 30";

    camera.GetTransform()->SetPosition({0.0f, 60.0f, 0.0f});
    const auto coarse = GroundGridLines(camera);
    EXPECT_FLOAT_EQ(coarse[2].from.x - coarse[0].from.x, 10.0f) << "lines ten apart high above";
}

TEST(SceneViewOverlay, TheAxisIndicatorSitsInTheLowerLeftCorner)
{
    auto camera = StraightCamera();
    camera.GetTransform()->SetPosition({5.0f, 1.0f, 5.0f});
    camera.GetTransform()->SetRotation({0.0f, 1.0f, 0.0f}, 30.0f);
    const auto lines = AxisIndicatorLines(camera);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines)
    {
        const auto from = ViewPosition(camera, line.from);
        const auto to = ViewPosition(camera, line.to);
        ASSERT_TRUE(from && to);
        EXPECT_NEAR(from->x, -0.86f, 1e-3f);
        EXPECT_NEAR(from->y, -0.78f, 1e-3f);
        EXPECT_LT(to->x, -0.5f) << "stays in the corner";
        EXPECT_LT(to->y, -0.45f) << "stays in the corner";
    }
}

TEST(SceneViewOverlay, OnlyASelectionGetsABoxAndAGizmo)
{
    const auto camera = StraightCamera();
    const auto alone = SceneViewOverlay(camera, nullptr, GizmoMode::Move, GizmoAxis::None);
    EXPECT_FALSE(alone.depthTested.empty());
    EXPECT_EQ(alone.onTop, AxisIndicatorLines(camera));

    const auto sphere = Sphere();
    const auto selected = SceneViewOverlay(camera, sphere.get(), GizmoMode::Move, GizmoAxis::X);
    const auto gizmo = GizmoLines(GizmoMode::Move, *sphere->transform,
                                  GizmoSize(camera, sphere->transform->GetPosition()), GizmoAxis::X);
    EXPECT_EQ(selected.onTop.size(), 12u + gizmo.size() + 3u);
    EXPECT_EQ(selected.depthTested, alone.depthTested);
}
}  // namespace
}  // namespace ZelvarEditor::Core
