/*
 * Pins down the engine's math conventions with results worked out by hand: matrix layout and
 * product order, the sense of rotation, the order of scale, rotation and translation, the camera's
 * projection and the length of a curve. In the camera tests a world point passes through the view
 * matrix, then the projection, then the divide by w, mostly by way of one helper that also flips y
 * for Vulkan. The tests share constants and helpers but no mutable state. Changing a sign or an
 * operand order in the math code shows up here as a wrong coordinate.
 */
#include <ZelvarEngine/Math/BezierCurve.h>
#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Math/Transform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace ZelvarEngine;

namespace
{
// An absolute tolerance per component. It is needed because the float sine and cosine of a right
// angle do not land exactly on 1 and 0.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// What the renderer does with the camera: projection with element (1, 1) negated, then
// the perspective divide. Returns Vulkan normalised device coordinates.
Vector3 ToVulkanNdc(const PerspectiveCamera& camera, const Vector3& world)
{
    Matrix4 projection = camera.GetProjectionMatrix();
    projection(1, 1) = -projection(1, 1);
    // The view stands on the right because the right operand applies first. TransformPoint does
    // the divide by w, so no separate step follows.
    return (projection * camera.ViewMatrix()).TransformPoint(world);
}
}  // namespace

TEST(Matrix4, MemoryIsRowMajorWithTranslationInTheLastColumn)
{
    const Matrix4 translation = Matrix4::Translation({1.0f, 2.0f, 3.0f});
    float raw[16];
    // Copying the bytes bypasses operator(), so this checks the storage itself: element (row,
    // column) sits at row * 4 + column, which puts x, y and z at 3, 7 and 11.
    std::memcpy(raw, &translation, sizeof raw);
    EXPECT_EQ(raw[3], 1.0f);
    EXPECT_EQ(raw[7], 2.0f);
    EXPECT_EQ(raw[11], 3.0f);
    EXPECT_EQ(raw[15], 1.0f);
}

TEST(Matrix4, ProductAppliesTheRightOperandFirst)
{
    const Matrix4 translate = Matrix4::Translation({10.0f, 0.0f, 0.0f});
    const Matrix4 scale = Matrix4::Scale({2.0f, 2.0f, 2.0f});
    // Scaling first gives 1 * 2 + 10 = 12; translating first gives (1 + 10) * 2 = 22.
    ExpectNear((translate * scale).TransformPoint({1.0f, 1.0f, 1.0f}), {12.0f, 2.0f, 2.0f});
    ExpectNear((scale * translate).TransformPoint({1.0f, 1.0f, 1.0f}), {22.0f, 2.0f, 2.0f});
}

TEST(Matrix4, InverseUndoesAGeneralTransform)
{
    // The unequal scales matter: an inverse that merely transposed the rotation part would pass
    // for a rigid transform but fail here.
    const Transform transform({1.0f, -2.0f, 3.0f}, {2.0f, 0.5f, 1.5f}, {1.0f, 1.0f, 0.0f}, 37.0f);
    const Matrix4 product = transform.Matrix() * transform.Matrix().Inverted();
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_NEAR(product(row, column), row == column ? 1.0f : 0.0f, kTolerance);
        }
    }
    // The all-zero matrix has determinant 0. A caller gets the identity rather than an error, so
    // the result alone does not tell that the inversion failed.
    EXPECT_EQ(Matrix4(std::array<float, 16>{}).Inverted(), Matrix4())
        << "singular matrices invert to identity";
}

TEST(Matrix4, RotationTurnsClockwiseLookingDownTheAxis)
{
    struct Case
    {
        const char* name;
        Vector3 axis;
        float degrees;
        Vector3 input;
        Vector3 expected;
    };
    // The sense is the reverse of the usual right-hand formula, in which +90 degrees about z takes
    // x to y; here it takes y to x. The last two rows cover axes that are not of unit length,
    // including the zero axis, which cannot be normalised.
    const Case cases[] = {
        {"y to x about z", {0, 0, 1}, 90, {0, 1, 0}, {1, 0, 0}},
        {"z to y about x", {1, 0, 0}, 90, {0, 0, 1}, {0, 1, 0}},
        {"x to z about y", {0, 1, 0}, 90, {1, 0, 0}, {0, 0, 1}},
        {"z to -x about y", {0, 1, 0}, 90, {0, 0, 1}, {-1, 0, 0}},
        {"axis length is ignored", {0, 0, 5}, 180, {1, 0, 0}, {-1, 0, 0}},
        {"zero axis is no rotation", {0, 0, 0}, 90, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(Matrix4::Rotation(c.axis, c.degrees).TransformDirection(c.input), c.expected);
    }
}

TEST(Transform, ModelMatrixScalesThenRotatesThenTranslates)
{
    const Transform transform({5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 90.0f);
    // (1,0,0) -> scaled (2,0,0) -> rotated about +Y to (0,0,2) -> moved to (5,0,2).
    ExpectNear(transform.Matrix().TransformPoint({1.0f, 0.0f, 0.0f}), {5.0f, 0.0f, 2.0f});
    // The rotation matrix leaves out scale and position, so the same point keeps its length of 1.
    ExpectNear(transform.RotateMatrix().TransformPoint({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
}

TEST(Transform, DirectionsAndMovesFollowTheRotation)
{
    Transform transform;
    ExpectNear(transform.Forward(), {0, 0, 1});
    ExpectNear(transform.Right(), {1, 0, 0});
    ExpectNear(transform.Up(), {0, 1, 0});

    transform.SetRotation({0.0f, 1.0f, 0.0f}, -90.0f);  // turn right
    ExpectNear(transform.Forward(), {1, 0, 0});
    ExpectNear(transform.Right(), {0, 0, -1});
    transform.MoveForward(2.0f);
    transform.MoveRight(1.0f);
    // Two units along forward (1, 0, 0) plus one along right (0, 0, -1). Both moves use the
    // directions after the turn, not the world axes.
    ExpectNear(transform.GetPosition(), {2.0f, 0.0f, -1.0f});
}

TEST(Transform, RotateAroundComposesWithTheCurrentRotation)
{
    Transform transform;
    transform.SetRotation({0.0f, 1.0f, 0.0f}, 30.0f);
    transform.RotateAround({0.0f, 1.0f, 0.0f}, 60.0f);
    // Turns about the same axis add up: 30 + 60 = 90.
    EXPECT_NEAR(transform.GetRotationAngle(), 90.0f, 1e-3f);
    ExpectNear(transform.GetRotationAxis(), {0, 1, 0});

    // A rotation about another axis applies after the current one.
    transform.RotateAround({1.0f, 0.0f, 0.0f}, 90.0f);
    const Matrix4 expected = Matrix4::Rotation({1, 0, 0}, 90.0f) * Matrix4::Rotation({0, 1, 0}, 90.0f);
    const Vector3 probe{0.3f, -0.7f, 0.2f};
    // Compares a turned vector rather than axis and angle, because one rotation has more than one
    // such form: negating both the axis and the angle gives the same turn.
    ExpectNear(transform.RotateMatrix().TransformDirection(probe), expected.TransformDirection(probe));

    Transform undone;
    undone.SetRotation({0.0f, 0.0f, 1.0f}, 45.0f);
    undone.RotateAround({0.0f, 0.0f, 1.0f}, -45.0f);
    // With no rotation left the axis has no meaning, so the angle alone is checked.
    EXPECT_NEAR(undone.GetRotationAngle(), 0.0f, 1e-3f);
}

TEST(PerspectiveCamera, PutsWorldPointsWhereVulkanExpectsThem)
{
    // Camera at (0, 0, -10) looking along +Z, 90 degree vertical field of view, square aspect.
    auto transform =
        std::make_shared<Transform>(Vector3{0, 0, -10}, Vector3{1, 1, 1}, Vector3{0, 1, 0}, 0.0f);
    // With near 1 and far 101 the planes lie at z = -10 + 1 = -9 and -10 + 101 = 91.
    const PerspectiveCamera camera(transform, 1.0f, 101.0f, 1.0f, 90.0f);

    struct Case
    {
        const char* name;
        Vector3 world;
        Vector3 ndc;
    };
    // Depth of a point 10 units in front: far / (far - near) * (1 - near / 10).
    const float depthAt10 = 101.0f / 100.0f * 0.9f;
    // At distance 10 the half height is 10 * tan(45) = 10, so y = 5 gives 0.5, which the helper's
    // flip turns into -0.5, and x = 10 reaches the right edge at 1.
    const Case cases[] = {
        {"centre of the near plane", {0, 0, -9}, {0, 0, 0}},
        {"centre of the far plane", {0, 0, 91}, {0, 0, 1}},
        {"world up is the top of the image (Vulkan y is down)", {0, 5, 0}, {0, -0.5f, depthAt10}},
        {"world right is the right of the image", {10, 0, 0}, {1, 0, depthAt10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(ToVulkanNdc(camera, c.world), c.ndc);
    }
}

TEST(PerspectiveCamera, AspectAndFieldOfViewScaleTheImage)
{
    auto transform = std::make_shared<Transform>();
    PerspectiveCamera camera(transform, 0.1f, 100.0f, 1.0f, 90.0f);
    // Set after construction, so the projection must take up the new aspect instead of keeping the
    // first one. The expected depth below comes from a point on the axis, as depth depends on the
    // distance ahead and not on x or y.
    camera.ChangeAspect(2.0f);
    // At distance 1 a 90 degree view spans y in [-1, 1] and, at aspect 2, x in [-2, 2].
    ExpectNear(ToVulkanNdc(camera, {2.0f, 1.0f, 1.0f}), {1.0f, -1.0f, ToVulkanNdc(camera, {0, 0, 1}).z});
    // The half height at distance 1 is now 0.5, so a point 0.5 up lies on the top edge: 0.5 / 0.5
    // = 1, negated for Vulkan.
    camera.SetFovAngle(53.130102f);  // tan(26.565) = 0.5
    EXPECT_NEAR(ToVulkanNdc(camera, {0.0f, 0.5f, 1.0f}).y, -1.0f, kTolerance);
}

TEST(PerspectiveCamera, ViewFollowsTheCameraTransformAndInverseProjectionUndoesProjection)
{
    auto transform = std::make_shared<Transform>();
    PerspectiveCamera camera(transform, 0.5f, 50.0f, 16.0f / 9.0f, 60.0f);
    // The camera shares this transform and must follow changes made to it after construction, with
    // no call on the camera.
    transform->SetPosition({3.0f, 1.0f, 2.0f});
    transform->SetRotation({0.0f, 1.0f, 0.0f}, -90.0f);  // now looking along +X
    // The point lies 8 - 3 = 5 units ahead along +X, which is z = 5 in view space.
    ExpectNear(camera.ViewMatrix().TransformPoint({8.0f, 1.0f, 2.0f}), {0.0f, 0.0f, 5.0f});

    // Clip -> view -> world through the inverse projection and the camera's model matrix,
    // the renderer's "inverse view-projection".
    const Vector3 world{7.0f, 2.0f, 1.5f};
    const Vector3 ndc = (camera.GetProjectionMatrix() * camera.ViewMatrix()).TransformPoint(world);
    // The inverse projection applies first, then the model matrix takes view space back to world.
    // The point goes in with w = 1 rather than its former clip w; the divide in TransformPoint
    // makes up for that.
    const Matrix4 inverseViewProjection = transform->Matrix() * camera.GetInverseProjectionMatrix();
    ExpectNear(inverseViewProjection.TransformPoint(ndc), world, 1e-3f);

    camera.SetNearZ(1.0f);
    camera.SetFarZ(10.0f);
    // The camera stands at x = 3 and the far plane is now 10 away, so x = 13 lies exactly on it
    // and has depth 1.
    EXPECT_NEAR((camera.GetProjectionMatrix() * camera.ViewMatrix()).TransformPoint({13.0f, 1.0f, 2.0f}).z,
                1.0f, kTolerance);
}

TEST(BezierCurve, EvaluatesAndMeasuresLength)
{
    // Evenly spaced control points give constant speed along the line, so half of t covers half of
    // the length.
    const Core::BezierCurve straight({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    ExpectNear(straight.Evaluate(0.5f), {1, 0, 0});
    EXPECT_NEAR(straight.InterpolateLength(1.0f), 2.0f, kTolerance);
    EXPECT_NEAR(straight.InterpolateLength(0.5f), 1.0f, kTolerance);
    EXPECT_NEAR(straight.InterpolateLength(3.0f), 2.0f, kTolerance) << "t is clamped to 1";
    EXPECT_EQ(Core::BezierCurve().InterpolateLength(1.0f), 0.0f);

    // Parabola y = x^2 from x = -1 to 1: length sqrt(5) + asinh(2) / 2.
    const Core::BezierCurve parabola({-1, 1, 0}, {0, -1, 0}, {1, 1, 0});
    EXPECT_NEAR(parabola.InterpolateLength(1.0f), std::sqrt(5.0f) + std::asinh(2.0f) / 2.0f, 1e-3f);
}

TEST(PerspectiveCamera, TheEditorCameraLooksAtTheOrigin)
{
    // The scene view's default camera: from (-5.2, 1.9, -1.1) it must see the scene's centre.
    auto transform = std::make_shared<Transform>(Vector3{-5.2f, 1.9f, -1.1f}, Vector3{1, 1, 1},
                                                 Vector3{-0.17f, -0.95f, 0.17f}, 84.0f);
    const PerspectiveCamera camera(transform, 0.1f, 1000.0f, 16.0f / 9.0f, 45.0f);
    const Vector3 toOrigin = (Vector3{} - transform->GetPosition()).Normalized();
    // A dot product of 0.99 between unit vectors allows about 8 degrees between the view direction
    // and the origin.
    EXPECT_GT(transform->Forward().Dot(toOrigin), 0.99f);
    EXPECT_GT(transform->Up().y, 0.9f) << "the camera stays upright";
    // The empty braces are the world origin. The image edges lie at -1 and 1, so 0.2 keeps it
    // close to the middle, and a depth between 0 and 1 puts it between the near and far planes.
    const Vector3 ndc = ToVulkanNdc(camera, {});
    EXPECT_LT(std::abs(ndc.x), 0.2f);
    EXPECT_LT(std::abs(ndc.y), 0.2f);
    EXPECT_GT(ndc.z, 0.0f);
    EXPECT_LT(ndc.z, 1.0f);
}
