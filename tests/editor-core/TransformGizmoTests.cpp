// The scene view's gizmo and overlay: which handle a pointer grabs, what dragging each handle does
// to a transform, and the lines drawn over the scene.
#include "ViewTestCamera.h"

#include <ZelvarEditor/GizmoDrag.h>
#include <ZelvarEditor/SceneViewOverlay.h>
#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    // The view is square, so one size serves as both width and height.
    return {ndc->x, ndc->y, kViewPixels, kViewPixels};
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Straight ahead of a camera at the origin, at depth 5. The gizmo's size there is 1.5, which is
// the size handed to the drags below.
const Vector3 kCentre{0.0f, 0.0f, 5.0f};

Transform EntityAt(const Vector3& position)
{
    Transform transform;
    transform.SetPosition(position);
    return transform;
}

// The frame centres on the entity itself. For scaling, the axes are the entity's own even though
// the world's are asked for here.
GizmoFrame WorldFrame(GizmoMode mode, const Transform& entity)
{
    return GizmoFrameFor(mode, GizmoSpace::World, entity, entity.GetPosition());
}

TEST(TransformGizmo, KeepsItsSizeOnScreen)
{
    const auto camera = StraightCamera();
    // A 90-degree view spans twice the depth; the handles take 15% of that.
    EXPECT_NEAR(GizmoSize(camera, {0.0f, 0.0f, 5.0f}), 1.5f, 1e-4f);
    // Depth counts, not distance: at depth 10 the view spans 20 and 15% of that is 3, although the
    // point is about 10.4 away from the camera.
    EXPECT_NEAR(GizmoSize(camera, {3.0f, 0.0f, 10.0f}), 3.0f, 1e-4f);
}

TEST(TransformGizmo, HandlesGoAlongTheWorldsAxesOrTheEntitysOwn)
{
    Transform turned = EntityAt(kCentre);
    turned.SetRotation({0.0f, 0.0f, 1.0f}, 90.0f);
    // Worked out from the transform rather than written down, so the test does not depend on which
    // way a positive angle turns.
    const Vector3 ownX = turned.RotateMatrix().TransformDirection({1.0f, 0.0f, 0.0f});
    struct Case
    {
        GizmoMode mode;
        GizmoSpace space;
        Vector3 expectedX;
    };
    for (const Case& c :
         {Case{GizmoMode::Move, GizmoSpace::World, {1.0f, 0.0f, 0.0f}},
          Case{GizmoMode::Rotate, GizmoSpace::World, {1.0f, 0.0f, 0.0f}},
          Case{GizmoMode::Move, GizmoSpace::Local, ownX}, Case{GizmoMode::Rotate, GizmoSpace::Local, ownX},
          // Scale goes along the entity's own axes in either space.
          Case{GizmoMode::Scale, GizmoSpace::World, ownX}})
    {
        // The centre passed in differs from the entity's position, which shows that the frame
        // takes it as given. With several entities selected, it is their common centre.
        const GizmoFrame frame = GizmoFrameFor(c.mode, c.space, turned, {1.0f, 2.0f, 3.0f});
        ExpectNear(frame.axes[0], c.expectedX, "X handle");
        ExpectNear(frame.centre, {1.0f, 2.0f, 3.0f}, "centre");
    }
}

// One place to point at and the handle expected there. Since the offset is in units of the gizmo's
// size, the cases hold at any camera distance.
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
    // Seen from a little above and to the side, so that no plane square is edge-on.
    auto camera = StraightCamera();
    camera.GetTransform()->SetPosition({-1.5f, 1.5f, 0.0f});
    camera.GetTransform()->SetRotation(Vector3{1.0f, 1.0f, 0.0f}.Normalized(), 20.0f);
    const GizmoFrame frame = WorldFrame(GetParam().mode, EntityAt(kCentre));
    const float size = GizmoSize(camera, kCentre);
    // Goes from gizmo units to a world point and from there to where that point appears in the
    // view, which is what a pointer would report.
    const ViewPoint point = PointAt(camera, kCentre + GetParam().offset * size);
    EXPECT_EQ(GizmoAxisAt(GetParam().mode, camera, frame, point), GetParam().expected);
}

// Offsets are fractions of a handle's length: 1.0 is an arrow's tip, and 0.38 lies near the middle
// of a plane square. For the Z circle, 0.7071 in both X and Y is a point at distance 1 from the
// centre, thus on the circle itself and away from where the other circles cross it.
INSTANTIATE_TEST_SUITE_P(
    TransformGizmo, GizmoGrabTest,
    ::testing::Values(
        GrabCase{"MoveXShaft", GizmoMode::Move, {0.6f, 0.0f, 0.0f}, GizmoAxis::X},
        GrabCase{"MoveYTip", GizmoMode::Move, {0.0f, 1.0f, 0.0f}, GizmoAxis::Y},
        GrabCase{"MoveBesideTheHandles", GizmoMode::Move, {0.7f, 0.7f, 0.0f}, GizmoAxis::None},
        // The squares sit on the sides of the axes facing the camera (-X, +Y, -Z here).
        GrabCase{"MoveXYSquare", GizmoMode::Move, {-0.38f, 0.38f, 0.0f}, GizmoAxis::XY},
        GrabCase{"MoveYZSquare", GizmoMode::Move, {0.0f, 0.38f, -0.38f}, GizmoAxis::YZ},
        GrabCase{"MoveZXSquare", GizmoMode::Move, {-0.38f, 0.0f, -0.38f}, GizmoAxis::ZX},
        GrabCase{"MoveSquareOnTheFarSide", GizmoMode::Move, {0.38f, -0.38f, 0.0f}, GizmoAxis::None},
        GrabCase{"ScaleXShaft", GizmoMode::Scale, {0.4f, 0.0f, 0.0f}, GizmoAxis::X},
        GrabCase{"ScaleHasNoSquares", GizmoMode::Scale, {-0.38f, 0.38f, 0.0f}, GizmoAxis::None},
        GrabCase{"RotateZCircle", GizmoMode::Rotate, {0.7071f, 0.7071f, 0.0f}, GizmoAxis::Z},
        GrabCase{"RotateInsideTheCircles", GizmoMode::Rotate, {0.3f, 0.3f, 0.3f}, GizmoAxis::None}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TransformGizmo, APlaneSeenEdgeOnHasNoSquare)
{
    const auto camera = StraightCamera();
    const GizmoFrame frame = WorldFrame(GizmoMode::Move, EntityAt(kCentre));
    // The camera looks along Z at the centre, so its line of sight lies within both the ZX and the
    // YZ plane. Their squares would shrink to a line on screen, impossible to aim at, and have no
    // corners.
    const Vector3 eye = camera.GetTransform()->GetPosition();
    EXPECT_TRUE(PlaneHandleCorners(frame, 1.5f, GizmoAxis::XY, eye)) << "faces the camera";
    EXPECT_FALSE(PlaneHandleCorners(frame, 1.5f, GizmoAxis::ZX, eye)) << "the camera looks along it";
    EXPECT_FALSE(PlaneHandleCorners(frame, 1.5f, GizmoAxis::YZ, eye));
}

// How far, in pixels, a view point lies from the nearest of `lines` in `color`.
float PixelsToNearest(const std::vector<ZelvarEngine::Rendering::OverlayLine>& lines,
                      const ZelvarEngine::Color& color, const ZelvarEngine::PerspectiveCamera& camera,
                      const Vector3& world)
{
    const ViewPoint point = PointAt(camera, world);
    // Stands for no line found. If nothing is drawn in the colour, the result stays huge and an
    // upper bound on it fails.
    float nearest = 1e9f;
    for (const auto& line : lines)
    {
        // An exact match, so the colours the tests pass have to equal those GizmoLines draws with.
        if (line.color == color)
        {
            // A segment for which no pixel distance can be given counts as far away instead of
            // ending the search.
            nearest = std::min(nearest, PixelDistanceToSegment(camera, point.x, point.y, kViewPixels,
                                                               kViewPixels, line.from, line.to)
                                            .value_or(1e9f));
        }
    }
    return nearest;
}

TEST(TransformGizmo, HandlesAreWideWithSolidHeadsAndSquares)
{
    auto camera = StraightCamera();
    camera.GetTransform()->SetPosition({-1.5f, 1.5f, 0.0f});
    camera.GetTransform()->SetRotation(Vector3{1.0f, 1.0f, 0.0f}.Normalized(), 20.0f);
    const GizmoFrame frame = WorldFrame(GizmoMode::Move, EntityAt(kCentre));
    const float size = GizmoSize(camera, kCentre);
    // Shafts, heads and squares all come as plain lines, so being solid means that neighbouring
    // lines lie close enough to leave no gap.
    const auto lines = GizmoLines(GizmoMode::Move, frame, camera, kViewPixels, GizmoAxis::None);
    // Pixel distance from the red X handle to a point given in gizmo units: `along` runs with the
    // axis, `across` upwards from it.
    const auto x = [&](float along, float across)
    {
        return PixelsToNearest(lines, ZelvarEngine::Color{0.9f, 0.2f, 0.2f}, camera,
                               kCentre + Vector3{along, across, 0.0f} * size);
    };
    // A pixel to either side of the shaft's middle is still on the shaft: it is over 2 pixels wide.
    const float pixel = size / (0.15f * kViewPixels);
    // The gizmo's size covers 15% of the view, that is 0.15 * kViewPixels pixels, which makes
    // `pixel` the world length of about one pixel at the gizmo. Dividing by the size turns it back
    // into the gizmo units the helper takes.
    EXPECT_LT(x(0.4f, 1.0f * pixel / size), 0.5f);
    EXPECT_LT(x(0.4f, -1.0f * pixel / size), 0.5f);
    EXPECT_GT(x(0.4f, 3.0f * pixel / size), 1.0f) << "but not much wider";
    // Inside the arrow's head, every point is covered.
    for (const float along : {0.8f, 0.85f, 0.9f, 0.95f})
    {
        for (const float across : {-0.03f, 0.0f, 0.03f})
        {
            // The head narrows evenly from its base at 0.8 to its tip at 1.0, and the sample's
            // offset narrows with it: at 0.8 the factor is 1 and the offset 0.03, at 0.9 the
            // factor is 0.5 and the offset 0.015. A fixed offset would leave the head near the
            // tip.
            EXPECT_LT(x(along, across * (1.0f - along) / 0.2f), 0.75f) << along << ", " << across;
        }
    }
    // So is the inside of the XY square (blue, as the axis across it).
    for (const float a : {0.27f, 0.33f, 0.4f, 0.48f})
    {
        for (const float b : {0.27f, 0.36f, 0.44f, 0.48f})
        {
            // X is negated because the square sits on the side facing the camera, here towards -X
            // and +Y. Staying under 0.75 pixels at every sample means that no visible gap opens
            // between the lines filling the square.
            EXPECT_LT(PixelsToNearest(lines, ZelvarEngine::Color{0.25f, 0.45f, 1.0f}, camera,
                                      kCentre + Vector3{-a, b, 0.0f} * size),
                      0.75f)
                << a << ", " << b;
        }
    }
}

TEST(TransformGizmo, MovingAlongAnAxisChangesThatCoordinateOnly)
{
    const Transform start = EntityAt(kCentre);
    // The press is half a unit right of the centre, not on it. A drag has to count from there, or
    // the entity would jump to the pointer at the first move.
    GizmoDrag drag(GizmoMode::Move, GizmoAxis::X, WorldFrame(GizmoMode::Move, start), 1.5f, start,
                   RayTowards(kCentre + Vector3{0.5f, 0.0f, 0.0f}));
    drag.DragTo(RayTowards(kCentre + Vector3{2.5f, 0.0f, 0.0f}));
    const Transform moved = drag.Apply(start);
    // Pressed at 0.5 and dragged to 2.5, which moves the entity by 2.0.
    ExpectNear(moved.GetPosition(), kCentre + Vector3{2.0f, 0.0f, 0.0f}, "moved along X");
    EXPECT_EQ(moved.GetScale(), start.GetScale());
    EXPECT_EQ(moved.GetRotationAngle(), start.GetRotationAngle());
    // A pointer that also goes up still moves the entity along X only.
    drag.DragTo(RayTowards(kCentre + Vector3{2.5f, 1.0f, 0.0f}));
    const Vector3 diagonal = drag.Apply(start).GetPosition();
    // Only a lower bound: the ray no longer meets the axis, so the matching place on it is not
    // exactly 2.5. The other two coordinates are compared exactly, since they may not drift at
    // all.
    EXPECT_GT(diagonal.x, 1.0f);
    EXPECT_EQ(diagonal.y, kCentre.y);
    EXPECT_EQ(diagonal.z, kCentre.z);
}

TEST(TransformGizmo, MovingInAPlaneChangesItsTwoCoordinates)
{
    const Transform start = EntityAt(kCentre);
    GizmoDrag drag(GizmoMode::Move, GizmoAxis::XY, WorldFrame(GizmoMode::Move, start), 1.5f, start,
                   RayTowards(kCentre + Vector3{0.5f, 0.5f, 0.0f}));
    drag.DragTo(RayTowards(kCentre + Vector3{1.5f, -0.25f, 0.0f}));
    // The change is the difference of the two places in the plane: 1.5 - 0.5 = 1.0 in X and -0.25
    // - 0.5 = -0.75 in Y.
    ExpectNear(drag.Apply(start).GetPosition(), kCentre + Vector3{1.0f, -0.75f, 0.0f}, "moved in XY");
}

TEST(TransformGizmo, ARayAlongTheAxisKeepsTheLastTransform)
{
    // The Z handle points away from the camera: a pointer over the entity runs along it.
    const Transform start = EntityAt(kCentre);
    // Pressed a little above the axis, so this first ray still crosses the axis's direction at an
    // angle and gives the drag a starting place.
    GizmoDrag drag(GizmoMode::Move, GizmoAxis::Z, WorldFrame(GizmoMode::Move, start), 1.5f, start,
                   RayTowards(kCentre + Vector3{0.0f, 0.2f, 0.0f}));
    drag.DragTo(RayTowards(kCentre + Vector3{0.0f, 0.5f, 1.0f}));
    // The first move sets some position along Z. How far it went does not matter; it serves as the
    // value that has to be kept.
    const Vector3 afterFirst = drag.Apply(start).GetPosition();
    EXPECT_EQ(afterFirst.x, kCentre.x);
    EXPECT_EQ(afterFirst.y, kCentre.y);
    // This ray runs exactly along the Z axis, so no single place on the axis is nearest to it.
    // Computing one anyway would divide by zero or throw the entity far away.
    drag.DragTo(RayTowards(kCentre));
    ExpectNear(drag.Apply(start).GetPosition(), afterFirst, "nothing learnt from the ray");
}

TEST(TransformGizmo, TurningFollowsThePointerAroundTheAxis)
{
    const Transform start = EntityAt(kCentre);
    // Both places lie in the circle's plane at the same radius, one on +X and one on +Y, so the
    // pointer goes round by 90 degrees.
    GizmoDrag drag(GizmoMode::Rotate, GizmoAxis::Z, WorldFrame(GizmoMode::Rotate, start), 1.5f, start,
                   RayTowards(kCentre + Vector3{1.5f, 0.0f, 0.0f}));
    drag.DragTo(RayTowards(kCentre + Vector3{0.0f, 1.5f, 0.0f}));
    const Transform turned = drag.Apply(start);
    // What pointed along X now points where the pointer went.
    ExpectNear(turned.RotateMatrix().TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f}, "X turned");
    // The axis of the turn has to stay where it is; a turn about any other axis would move it.
    ExpectNear(turned.RotateMatrix().TransformDirection({0.0f, 0.0f, 1.0f}), {0.0f, 0.0f, 1.0f}, "Z kept");
    ExpectNear(turned.GetPosition(), kCentre, "turning does not move");
}

TEST(TransformGizmo, ScalingGoesAlongTheEntitysOwnAxisAndNeverReachesZero)
{
    // Turned a quarter about Z, the entity's own X axis points along the world's Y.
    Transform start = EntityAt(kCentre);
    start.SetScale({2.0f, 3.0f, 4.0f});
    start.SetRotation({0.0f, 0.0f, 1.0f}, 90.0f);
    // The pointer has to follow this direction, because scaling handles go along the entity's own
    // axes.
    const Vector3 ownX = start.RotateMatrix().TransformDirection({1.0f, 0.0f, 0.0f});
    GizmoDrag drag(GizmoMode::Scale, GizmoAxis::X, WorldFrame(GizmoMode::Scale, start), 1.5f, start,
                   RayTowards(kCentre + ownX * 1.5f));
    drag.DragTo(RayTowards(kCentre + ownX * 3.0f));
    // The factor is the pointer's new distance along the handle over its distance when pressed:
    // 3.0 / 1.5 = 2, so the X scale goes from 2 to 4. The other two scales stay.
    ExpectNear(drag.Apply(start).GetScale(), {4.0f, 3.0f, 4.0f}, "the handle's length doubled");
    // The pointer is now on the other side of the centre, where the plain ratio would be -2. The
    // scale has to stay above zero, since a zero scale flattens the mesh and cannot be scaled up
    // again by a factor.
    drag.DragTo(RayTowards(kCentre - ownX * 3.0f));
    EXPECT_GT(drag.Apply(start).GetScale().x, 0.0f);
    EXPECT_EQ(drag.Apply(start).GetScale().y, 3.0f);
}

// With a snapping step, the change goes in whole steps: the nearest to where the pointer is.
struct SnapCase
{
    const char* name;
    GizmoMode mode;
    GizmoAxis handle;
    Vector3 pressAt;  // from the entity
    Vector3 dragTo;
    // In the unit of the mode: world units for moving, degrees for turning, and the scale itself
    // for scaling.
    float step;
    // What the drag does without snapping, and with it.
    float free;
    float snapped;
};

// The change a drag made: along X for moving, in degrees for turning, of the X scale for scaling.
float ChangeOf(GizmoMode mode, const Transform& start, const Transform& now)
{
    // Reduces a whole transform to the one number the case compares.
    switch (mode)
    {
        case GizmoMode::Move:
            return now.GetPosition().x - start.GetPosition().x;
        case GizmoMode::Rotate:
            // The start is not turned, so the angle is the entire change. Its sign goes with the
            // direction of the stored axis, hence the absolute value.
            return std::fabs(now.GetRotationAngle());
        default:
            return now.GetScale().x - start.GetScale().x;
    }
}

class GizmoSnapTest : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P(GizmoSnapTest, SnappingGoesInWholeSteps)
{
    const SnapCase& c = GetParam();
    Transform start = EntityAt(kCentre);
    // With an X scale of 2, a factor and the change it makes differ: 1.37 times 2 is a change of
    // 0.74. This shows that the steps apply to the scale, not to the factor.
    start.SetScale({2.0f, 1.0f, 1.0f});
    const GizmoFrame frame = WorldFrame(c.mode, start);
    for (const bool snap : {false, true})
    {
        // Each round starts a drag of its own, so the snapped result cannot build on the free one.
        GizmoDrag drag(c.mode, c.handle, frame, 1.5f, start, RayTowards(kCentre + c.pressAt));
        // A step of 0 turns snapping off.
        drag.DragTo(RayTowards(kCentre + c.dragTo), snap ? c.step : 0.0f);
        // The places in the cases are rounded, so the tolerance is wider than elsewhere, yet far
        // smaller than the smallest step of 0.1.
        EXPECT_NEAR(ChangeOf(c.mode, start, drag.Apply(start)), snap ? c.snapped : c.free, 0.02f)
            << (snap ? "snapped" : "free");
    }
    // Ties the steps in the cases to the editor's defaults; changing a default means changing the
    // cases for that mode.
    EXPECT_EQ(SnapSteps().For(c.mode), c.step) << "the default step";
}

// Rounding goes to the nearest step, up or down. Moving from 0.5 to 1.8 is 1.3, or 2.6 steps of
// 0.5, which becomes 3 steps and 1.5. In the plane, 0.7 is 1.4 steps and becomes 0.5. Turning by
// 80 degrees is 5.33 steps of 15 and becomes 75.
INSTANTIATE_TEST_SUITE_P(
    TransformGizmo, GizmoSnapTest,
    ::testing::Values(
        SnapCase{
            "MoveHalfUnits", GizmoMode::Move, GizmoAxis::X, {0.5f, 0, 0}, {1.8f, 0, 0}, 0.5f, 1.3f, 1.5f},
        SnapCase{"MoveInAPlane",
                 GizmoMode::Move,
                 GizmoAxis::XY,
                 {0.5f, 0.5f, 0},
                 {1.2f, 0.9f, 0},
                 0.5f,
                 0.7f,
                 0.5f},
        // From the X axis to 80 degrees round (tan 80 = 5.67).
        SnapCase{"Rotate15Degrees",
                 GizmoMode::Rotate,
                 GizmoAxis::Z,
                 {1.0f, 0, 0},
                 {0.2f, 1.134f, 0},
                 15.0f,
                 80.0f,
                 75.0f},
        // Scale 2 stretched by 0.37 of the handle goes to 2.74 free, 2.7 in steps of 0.1.
        SnapCase{
            "ScaleTenths", GizmoMode::Scale, GizmoAxis::X, {1.5f, 0, 0}, {2.055f, 0, 0}, 0.1f, 0.74f, 0.7f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TransformGizmo, SeveralTransformsTurnAndScaleAboutTheirCentre)
{
    const Transform left = EntityAt(kCentre - Vector3{1.0f, 0.0f, 0.0f});
    const Transform right = EntityAt(kCentre + Vector3{1.0f, 0.0f, 0.0f});
    // The centre lies midway between the two entities, while the axes come from the one passed in,
    // here the right one.
    const GizmoFrame frame = GizmoFrameFor(GizmoMode::Rotate, GizmoSpace::World, right, kCentre);
    // The drag is started with one transform but applied to each in turn, so Apply has to work on
    // whatever transform it is given.
    GizmoDrag turn(GizmoMode::Rotate, GizmoAxis::Z, frame, 1.5f, right,
                   RayTowards(kCentre + Vector3{1.5f, 0.0f, 0.0f}));
    turn.DragTo(RayTowards(kCentre + Vector3{0.0f, 1.5f, 0.0f}));
    // A quarter turn about the centre takes the right one to the top and the left one to the bottom.
    ExpectNear(turn.Apply(right).GetPosition(), kCentre + Vector3{0.0f, 1.0f, 0.0f}, "right entity");
    ExpectNear(turn.Apply(left).GetPosition(), kCentre - Vector3{0.0f, 1.0f, 0.0f}, "left entity");
    ExpectNear(turn.Apply(left).RotateMatrix().TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f},
               "each turns as well");

    // The frame made for turning can be used again: neither entity is turned, so its own axes and
    // the world's are the same.
    GizmoDrag scale(GizmoMode::Scale, GizmoAxis::X, frame, 1.5f, right,
                    RayTowards(kCentre + Vector3{1.5f, 0.0f, 0.0f}));
    scale.DragTo(RayTowards(kCentre + Vector3{3.0f, 0.0f, 0.0f}));
    // The factor is 3.0 / 1.5 = 2. It stretches the distance from the common centre as well as the
    // entity, so the left one goes from 1 to 2 units away.
    ExpectNear(scale.Apply(left).GetPosition(), kCentre - Vector3{2.0f, 0.0f, 0.0f}, "spread apart");
    ExpectNear(scale.Apply(left).GetScale(), {2.0f, 1.0f, 1.0f}, "and each scaled");
}

// A sphere of radius 0.5 scaled by 2 has radius 1 in the world. Around (1, 2, 3) its box therefore
// reaches from (0, 1, 2) to (2, 3, 4).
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
    // The twelve edges of a box. A wrong count stops the test here, as the code below reads the
    // first line.
    ASSERT_EQ(lines.size(), 12u);
    Vector3 low = lines.front().from;
    Vector3 high = lines.front().from;
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.color, kSelectionColor);
        for (const Vector3& p : {line.from, line.to})
        {
            // Both ends of every edge go into the bounds, so the corners are found whatever order
            // or direction the edges come in.
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }
    ExpectNear(low, {0.0f, 1.0f, 2.0f}, "lowest corner");
    ExpectNear(high, {2.0f, 3.0f, 4.0f}, "highest corner");
    // An entity with nothing to draw has no extent, so it gets no box.
    EXPECT_TRUE(SelectionOutline(ZelvarEngine::GameEntity("No mesh")).empty());
}

TEST(SceneViewOverlay, TheGridLiesOnTheGroundAroundTheCameraWithTheWorldAxesInColour)
{
    auto camera = StraightCamera();
    // Far from the origin and off any whole coordinate, so the grid has to follow the camera while
    // its lines stay put in the world.
    camera.GetTransform()->SetPosition({30.3f, 2.0f, -40.0f});
    const auto lines = GroundGridLines(camera);
    bool sawZAxis = false;
    for (const auto& line : lines)
    {
        // A little height is allowed, so that the axes may lie just off the grid's plane; each
        // line must still be level from end to end.
        EXPECT_NEAR(line.from.y, 0.0f, 0.02f) << "on the ground";
        EXPECT_EQ(line.to.y, line.from.y);
        // The world's Z axis is the line with x = 0 at both ends that is more blue than red. A
        // plain grid line at x = 0 in grey would not pass.
        sawZAxis = sawZAxis || (line.from.x == 0.0f && line.to.x == 0.0f && line.color.b > line.color.r);
    }
    EXPECT_TRUE(sawZAxis) << "x = 0 is within reach of x = 30";

    camera.GetTransform()->SetPosition({0.0f, 60.0f, 0.0f});
    const auto coarse = GroundGridLines(camera);
    // Takes the first and third lines for neighbours along X, so it relies on the order in which
    // GroundGridLines returns them.
    EXPECT_FLOAT_EQ(coarse[2].from.x - coarse[0].from.x, 10.0f) << "lines ten apart high above";
}

TEST(SceneViewOverlay, TheAxisIndicatorSitsInTheLowerLeftCorner)
{
    auto camera = StraightCamera();
    camera.GetTransform()->SetPosition({5.0f, 1.0f, 5.0f});
    // The camera is moved and turned so that the corner position cannot come from a view that
    // happens to match the world's axes.
    camera.GetTransform()->SetRotation({0.0f, 1.0f, 0.0f}, 30.0f);
    const auto lines = AxisIndicatorLines(camera);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines)
    {
        const auto from = ViewPosition(camera, line.from);
        const auto to = ViewPosition(camera, line.to);
        // Both ends have to be visible; the checks below read them without asking again.
        ASSERT_TRUE(from && to);
        // View coordinates run from -1 to 1, so all three lines start from one point near the left
        // and lower edges, wherever the camera stands.
        EXPECT_NEAR(from->x, -0.86f, 1e-3f);
        EXPECT_NEAR(from->y, -0.78f, 1e-3f);
        EXPECT_LT(to->x, -0.5f) << "stays in the corner";
        EXPECT_LT(to->y, -0.45f) << "stays in the corner";
    }
}

TEST(SceneViewOverlay, OnlyASelectionGetsABoxAndAGizmo)
{
    const auto camera = StraightCamera();
    // Without a selection and a gizmo, the overlay still has depth-tested lines, and the axis
    // indicator is all that is drawn on top.
    const auto alone = SceneViewOverlay(camera);
    EXPECT_FALSE(alone.depthTested.empty());
    EXPECT_EQ(alone.onTop, AxisIndicatorLines(camera));

    const auto sphere = Sphere();
    const auto other = Sphere();
    const GizmoView gizmo{GizmoMode::Move, WorldFrame(GizmoMode::Move, *sphere->transform), GizmoAxis::X,
                          kViewPixels};
    // The overlay is given plain pointers, so `sphere` and `other` have to stay alive during the
    // call.
    const auto selected = SceneViewOverlay(camera, {sphere.get(), other.get()}, gizmo);
    // Built with the same mode, frame, view size and handle as the gizmo above, so that the line
    // counts can be compared.
    const auto gizmoLines = GizmoLines(gizmo.mode, gizmo.frame, camera, kViewPixels, GizmoAxis::X);
    // Two boxes of 12 edges, one gizmo shared by both entities, and the 3 lines of the axis
    // indicator.
    EXPECT_EQ(selected.onTop.size(), 2u * 12u + gizmoLines.size() + 3u) << "a box for each";
    // A selection adds lines on top only, so boxes and handles stay visible through the scene
    // while the depth-tested lines do not change.
    EXPECT_EQ(selected.depthTested, alone.depthTested);
}
}  // namespace
}  // namespace ZelvarEditor::Core
