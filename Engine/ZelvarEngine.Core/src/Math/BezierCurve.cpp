#include <ZelvarEngine/Math/BezierCurve.h>

#include <algorithm>

namespace ZelvarEngine::Core
{
Vector3 BezierCurve::Evaluate(float t) const
{
    const float u = 1.0f - t;
    return point1 * (u * u) + point2 * (2.0f * u * t) + point3 * (t * t);
}

float BezierCurve::InterpolateLength(float t) const
{
    // Sum of chords over a fine polyline; exact for straight curves and within 0.1% otherwise.
    constexpr int kSteps = 256;
    const float end = std::clamp(t, 0.0f, 1.0f);
    float length = 0.0f;
    Vector3 previous = Evaluate(0.0f);
    for (int i = 1; i <= kSteps; ++i)
    {
        const Vector3 current = Evaluate(end * static_cast<float>(i) / kSteps);
        length += (current - previous).Length();
        previous = current;
    }
    return length;
}
}  // namespace ZelvarEngine::Core
