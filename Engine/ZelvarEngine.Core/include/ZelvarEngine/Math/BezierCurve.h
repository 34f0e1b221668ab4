// Quadratic Bezier curve through three control points.
#pragma once

#include <ZelvarEngine/Math/Vector3.h>

namespace ZelvarEngine::Core
{
class BezierCurve
{
public:
    BezierCurve() = default;
    BezierCurve(const Vector3& p1, const Vector3& p2, const Vector3& p3) : point1(p1), point2(p2), point3(p3)
    {
    }

    Vector3 Evaluate(float t) const;
    // Arc length of the curve from parameter 0 to t (t clamped to [0, 1]).
    float InterpolateLength(float t) const;

    Vector3 point1;
    Vector3 point2;
    Vector3 point3;
};
}  // namespace ZelvarEngine::Core
