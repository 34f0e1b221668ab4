/*
 * Builds the lines that draw the move, rotate and scale handles, and finds which handle lies under
 * a point of the view. GizmoFrameFor comes first: its centre and unit axes feed both GizmoLines,
 * which draws, and GizmoAxisAt, which picks. These two take their length from GizmoSize and their
 * shapes from HandleSegments and PlaneHandleCorners, so a change to a shape there moves the drawn
 * handle and its grab area together. Nothing is kept between calls, so drawing and picking agree
 * as long as they get the same mode, frame and camera.
 */
#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEditor/OverlayStrokes.h>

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
// Handles span this share of the view's height.
constexpr float kViewShare = 0.15f;
// A press this near a handle, in pixels, grabs it.
constexpr float kGrabPixels = 8.0f;
// Each piece spans 360 / 48 = 7.5 degrees. GizmoAxisAt measures against these same pieces, so a
// higher count costs time in picking as well as in drawing.
constexpr int kCircleSegments = 48;
// How wide the handles' strokes are, in pixels.
constexpr float kStrokePixels = 2.5f;
// The arrow's cone and the scale handle's cube, in shares of the handle's length.
constexpr float kConeLength = 0.22f;
constexpr float kConeRadius = 0.07f;
constexpr float kCubeHalf = 0.07f;
// Move's plane squares span this part of each of their axes, in shares of the handle's length.
constexpr float kPlaneNear = 0.25f;
constexpr float kPlaneFar = 0.5f;
// A plane seen closer to edge-on than this (the cosine between its normal and the view) is hidden.
constexpr float kPlaneEdgeOn = 0.15f;

constexpr std::array<GizmoAxis, 3> kAxes = {GizmoAxis::X, GizmoAxis::Y, GizmoAxis::Z};
// Ordered by the axis each plane is perpendicular to: X, Y, Z. Where two squares overlap on
// screen, GizmoAxisAt returns the one that comes first here.
constexpr std::array<GizmoAxis, 3> kPlanes = {GizmoAxis::YZ, GizmoAxis::ZX, GizmoAxis::XY};

Vector3 WorldAxis(int index)
{
    // The other two components keep what Vector3's default constructor gives them, so this counts
    // on it zeroing them.
    Vector3 axis;
    (index == 0 ? axis.x : index == 1 ? axis.y : axis.z) = 1.0f;
    return axis;
}

// A plane takes the colour of the axis it is perpendicular to, because AxisIndexOf gives both the
// same index: XY is blue like Z.
Color HandleColor(GizmoAxis handle, GizmoAxis highlighted)
{
    if (handle == highlighted)
    {
        return {1.0f, 0.85f, 0.1f};
    }
    static constexpr std::array<Color, 3> kColors = {Color{0.9f, 0.2f, 0.2f}, Color{0.3f, 0.85f, 0.3f},
                                                     Color{0.25f, 0.45f, 1.0f}};
    return kColors[AxisIndexOf(handle)];
}

struct Segment
{
    Vector3 from;
    Vector3 to;
};

// The centre line of an axis handle: its circle when turning, else the shaft to its tip.
std::vector<Segment> HandleSegments(GizmoMode mode, const GizmoFrame& frame, float size, GizmoAxis axis)
{
    const int index = AxisIndexOf(axis);
    const Vector3& direction = frame.axes[index];
    // The next two axes in cyclic order span the circle's plane. For Y (index 1) they are Z (2)
    // and X (3 % 3 = 0).
    const Vector3& side = frame.axes[(index + 1) % 3];
    const Vector3& other = frame.axes[(index + 2) % 3];
    std::vector<Segment> segments;
    if (mode == GizmoMode::Rotate)
    {
        for (int i = 0; i < kCircleSegments; ++i)
        {
            const auto at = [&](int step)
            {
                // Step 0 lies on `side` and step 12 a quarter turn on, at 2 pi * 12 / 48 = pi / 2,
                // which is on `other`. The last piece ends at step 48, a full turn, which closes
                // the circle.
                const float angle =
                    2.0f * std::numbers::pi_v<float> * static_cast<float>(step) / kCircleSegments;
                return frame.centre + side * (size * std::cos(angle)) + other * (size * std::sin(angle));
            };
            segments.push_back({at(i), at(i + 1)});
        }
        return segments;
    }
    segments.push_back({frame.centre, frame.centre + direction * size});
    return segments;
}

// Whether the view point (x, y) lies inside the convex polygon of the view points `corners`.
bool InsideOnScreen(const std::array<Vector3, 4>& corners, float x, float y)
{
    // Holds the sign of the last non-zero cross product. The point is inside when it lies on the
    // same side of every edge, so the corners may run either way round, but they must follow the
    // outline.
    float sign = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const Vector3& a = corners[i];
        const Vector3& b = corners[(i + 1) % corners.size()];
        // For the square (0,0), (10,0), (10,10), (0,10), the point (5,5) gives 50 at each edge and
        // is inside. The point (15,5) gives 50 and then -50, and is rejected at the second edge.
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (cross * sign < 0.0f)
        {
            return false;
        }
        // A zero means the point is on the edge's line. Keeping the earlier sign makes a point on
        // the border count as inside.
        sign = cross != 0.0f ? cross : sign;
    }
    return true;
}
}  // namespace

bool IsPlaneHandle(GizmoAxis handle)
{
    return handle == GizmoAxis::XY || handle == GizmoAxis::YZ || handle == GizmoAxis::ZX;
}

// For a plane this is the index of its normal, the axis missing from its name. None also falls to
// 0, the index of X, so callers have to rule it out before they use the result.
int AxisIndexOf(GizmoAxis handle)
{
    switch (handle)
    {
        case GizmoAxis::Y:
        case GizmoAxis::ZX:
            return 1;
        case GizmoAxis::Z:
        case GizmoAxis::XY:
            return 2;
        default:
            return 0;
    }
}

GizmoFrame GizmoFrameFor(GizmoMode mode, GizmoSpace space, const ZelvarEngine::Transform& oriented,
                         const Vector3& centre)
{
    // Scale uses the object's own axes even when world space is chosen. Move and Rotate follow
    // `space`.
    const bool own = mode == GizmoMode::Scale || space == GizmoSpace::Local;
    const ZelvarEngine::Matrix4 rotation = own ? oriented.RotateMatrix() : ZelvarEngine::Matrix4();
    GizmoFrame frame{centre, {}};
    for (int i = 0; i < 3; ++i)
    {
        // Unit length matters later: the axes are multiplied by the handle size, and their dot
        // products are compared with kPlaneEdgeOn as cosines.
        frame.axes[i] = rotation.TransformDirection(WorldAxis(i)).Normalized();
    }
    return frame;
}

// Grows with the view's height at `position`, so the handles keep the same share of the screen at
// any distance. Where the view is 10 units high, a handle is 1.5 units long.
float GizmoSize(const ZelvarEngine::PerspectiveCamera& camera, const Vector3& position)
{
    return kViewShare * ViewHeightAt(camera, position);
}

std::optional<std::array<Vector3, 4>> PlaneHandleCorners(const GizmoFrame& frame, float size, GizmoAxis plane,
                                                         const Vector3& eye)
{
    const int normal = AxisIndexOf(plane);
    const Vector3 towardsEye = (eye - frame.centre).Normalized();
    // The absolute value lets the plane be seen from either face. A cosine of 0.15 is about 81
    // degrees from the normal, so a plane seen at less than roughly 9 degrees gets no square,
    // neither drawn nor grabbed.
    if (std::fabs(frame.axes[normal].Dot(towardsEye)) < kPlaneEdgeOn)
    {
        return std::nullopt;
    }
    // Each side towards the eye, so the square is not hidden behind the entity's centre.
    std::array<Vector3, 2> sides;
    for (int i = 0; i < 2; ++i)
    {
        // For XY the normal is 2, so the sides are axes 0 and 1, X and Y. If the eye lies towards
        // +X and -Y, the square is built along +X and -Y.
        const Vector3& axis = frame.axes[(normal + 1 + i) % 3];
        sides[i] = axis.Dot(towardsEye) < 0.0f ? axis * -size : axis * size;
    }
    const auto at = [&](float a, float b) { return frame.centre + sides[0] * a + sides[1] * b; };
    // The corners go round the outline. GizmoLines takes 1 and 3 as the neighbours of 0, and
    // InsideOnScreen needs consecutive corners to be edges, so the order must stay.
    return std::array<Vector3, 4>{at(kPlaneNear, kPlaneNear), at(kPlaneFar, kPlaneNear),
                                  at(kPlaneFar, kPlaneFar), at(kPlaneNear, kPlaneFar)};
}

std::vector<OverlayLine> GizmoLines(GizmoMode mode, const GizmoFrame& frame,
                                    const ZelvarEngine::PerspectiveCamera& camera, float viewPixels,
                                    GizmoAxis highlighted)
{
    const float size = GizmoSize(camera, frame.centre);
    const Vector3& eye = camera.GetTransform()->GetPosition();
    std::vector<OverlayLine> lines;
    // Dividing the size by kViewShare gives back the view's height, and dividing that by the
    // pixels gives the world length of one pixel: 1.5 / (0.15 * 1000) = 0.01. The lower bound of 1
    // avoids a division by zero for a view without height.
    const OverlayStrokes strokes({eye, size / (kViewShare * std::max(viewPixels, 1.0f))}, lines);
    if (mode == GizmoMode::Move)
    {
        for (const GizmoAxis plane : kPlanes)
        {
            if (const auto corners = PlaneHandleCorners(frame, size, plane, eye))
            {
                const auto& c = *corners;
                strokes.Parallelogram(c[0], c[1] - c[0], c[3] - c[0], HandleColor(plane, highlighted));
            }
        }
    }
    for (const GizmoAxis axis : kAxes)
    {
        const Color color = HandleColor(axis, highlighted);
        const Vector3& direction = frame.axes[AxisIndexOf(axis)];
        const Vector3 tip = frame.centre + direction * size;
        // One segment for Move and Scale, 48 for Rotate.
        for (const Segment& segment : HandleSegments(mode, frame, size, axis))
        {
            // The shaft ends where the cone begins.
            const Vector3 to = mode == GizmoMode::Move ? tip - direction * (kConeLength * size) : segment.to;
            strokes.WideLine(segment.from, to, color, kStrokePixels);
        }
        if (mode == GizmoMode::Move)
        {
            // The cone takes the last 22 percent of the handle, from 0.78 of its length to the
            // tip, which is where the shaft was cut off.
            strokes.Cone(tip - direction * (kConeLength * size), tip, kConeRadius * size, color);
        }
        else if (mode == GizmoMode::Scale)
        {
            strokes.Cube(tip, frame.axes, kCubeHalf * size, color);
        }
    }
    return lines;
}

// Returns the axis handle nearest to the point within kGrabPixels, or else, in Move mode, a plane
// square that contains it. None means that nothing was hit.
GizmoAxis GizmoAxisAt(GizmoMode mode, const ZelvarEngine::PerspectiveCamera& camera, const GizmoFrame& frame,
                      const ViewPoint& point)
{
    const float size = GizmoSize(camera, frame.centre);
    GizmoAxis nearest = GizmoAxis::None;
    float nearestDistance = kGrabPixels;
    for (const GizmoAxis axis : kAxes)
    {
        for (const Segment& segment : HandleSegments(mode, frame, size, axis))
        {
            const auto distance = PixelDistanceToSegment(camera, point.x, point.y, point.width, point.height,
                                                         segment.from, segment.to);
            // Starting from kGrabPixels, the limit shrinks to the best distance so far. A handle
            // exactly 8 pixels away still counts, and on an exact tie the later axis wins. A
            // segment without a distance is passed over.
            if (distance && *distance <= nearestDistance)
            {
                nearest = axis;
                nearestDistance = *distance;
            }
        }
    }
    // An axis within reach wins over a plane square under the same point, and the other modes have
    // no squares to test.
    if (nearest != GizmoAxis::None || mode != GizmoMode::Move)
    {
        return nearest;
    }
    for (const GizmoAxis plane : kPlanes)
    {
        const auto corners = PlaneHandleCorners(frame, size, plane, camera.GetTransform()->GetPosition());
        if (!corners)
        {
            continue;
        }
        std::array<Vector3, 4> onScreen;
        bool seen = true;
        for (size_t i = 0; i < corners->size() && seen; ++i)
        {
            // The corners are compared with point.x and point.y directly, so both must use the
            // same view coordinates. One corner without a view position rules out the whole
            // square, since its outline would be incomplete.
            const auto position = ViewPosition(camera, (*corners)[i]);
            seen = position.has_value();
            onScreen[i] = seen ? *position : Vector3();
        }
        if (seen && InsideOnScreen(onScreen, point.x, point.y))
        {
            return plane;
        }
    }
    return GizmoAxis::None;
}
}  // namespace ZelvarEditor::Core
