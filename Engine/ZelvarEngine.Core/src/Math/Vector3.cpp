/*
 * Vector length from the dot product, and scaling to length one, where a zero vector stays zero.
 */
#include <ZelvarEngine/Math/Vector3.h>

#include <cmath>

namespace ZelvarEngine
{
float Vector3::Length() const
{
    return std::sqrt(Dot(*this));
}

Vector3 Vector3::Normalized() const
{
    const float length = Length();
    return length > 0.0f ? *this * (1.0f / length) : Vector3{};
}
}  // namespace ZelvarEngine
