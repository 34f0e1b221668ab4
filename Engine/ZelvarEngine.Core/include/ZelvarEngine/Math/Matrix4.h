// 4x4 float matrix.
//
// Convention: column vectors (p' = M * p), so "A * B" applies B first, and the
// translation sits in the last column. Memory order: row-major, m[row * 4 + column].
// Uniform and storage blocks copy these 64 bytes raw into shaders (HLSL reads them
// as `row_major float4x4` and uses mul(M, v)); ray-tracing instances take the first
// three rows (12 floats) as VkTransformMatrixKHR unchanged.
#pragma once

#include <ZelvarEngine/Math/Vector3.h>

#include <array>

namespace ZelvarEngine
{
struct Matrix4
{
    std::array<float, 16> m{};

    // The identity matrix.
    Matrix4();
    explicit Matrix4(const std::array<float, 16>& rowMajor) : m(rowMajor) {}

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }
    const float* Data() const { return m.data(); }

    // Left x right: the result applies `right` first, then `*this`.
    Matrix4 operator*(const Matrix4& right) const;
    bool operator==(const Matrix4&) const = default;

    Vector3 TransformPoint(const Vector3& p) const;      // w = 1, divided by the resulting w
    Vector3 TransformDirection(const Vector3& d) const;  // w = 0
    Matrix4 Transposed() const;
    // General inverse; a singular matrix yields the identity.
    Matrix4 Inverted() const;

    static Matrix4 Translation(const Vector3& t);
    static Matrix4 Scale(const Vector3& s);
    // Rotation of `degrees` about `axis`, the engine's convention: clockwise when looking
    // down the axis toward the origin, so a positive angle about +Y turns +Z toward -X and
    // +X toward +Z. The axis length is ignored; a zero axis gives the identity.
    static Matrix4 Rotation(const Vector3& axis, float degrees);
};
static_assert(sizeof(Matrix4) == 64);
}  // namespace ZelvarEngine
