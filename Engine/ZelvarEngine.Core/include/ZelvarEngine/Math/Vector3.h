// Three-component float vector used for positions, directions and scales.
#pragma once

namespace ZelvarEngine
{
struct Vector3
{
    // Vertex in Mesh.h relies on these three floats taking 12 bytes without padding, which puts
    // its u at byte 12.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    // Compares components exactly, with no tolerance; a NaN component makes a vector unequal even
    // to itself.
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float Dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Operand order sets the sign: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1), and swapping them gives
    // (0, 0, -1).
    constexpr Vector3 Cross(const Vector3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Length() const;
    // Unit vector in the same direction; the zero vector stays zero.
    Vector3 Normalized() const;
};

// A free function because a float on the left cannot have a member operator.
constexpr Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}
}  // namespace ZelvarEngine
