/*
 * Implements 4x4 matrix arithmetic and builds translation, scale and rotation matrices. Elements
 * are stored row by row and vectors are columns, so translation sits in m[3], m[7] and m[11], and
 * in A * B the right factor B acts first. Each operation returns a new matrix and leaves its
 * operands unchanged. The default constructor gives the identity, which the builders start from
 * and which also stands in where no inverse or rotation axis exists.
 */
#include <ZelvarEngine/Math/Matrix4.h>

#include <cmath>
#include <numbers>

namespace ZelvarEngine
{
Matrix4::Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix4 Matrix4::operator*(const Matrix4& right) const
{
    // Sums go into a separate matrix, so a product may use the same matrix on both sides.
    // Translation * Rotation turns a point first and then moves it.
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += (*this)(row, k) * right(k, column);
            }
            result(row, column) = sum;
        }
    }
    return result;
}

Vector3 Matrix4::TransformPoint(const Vector3& p) const
{
    const float x = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
    const float y = m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7];
    const float z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11];
    const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    // Affine matrices give w = 1 and the divide changes nothing; a perspective projection gives w
    // = view z, so the divide produces the foreshortening. For w = 0 the coordinates are returned
    // undivided.
    const float inverseW = w != 0.0f ? 1.0f / w : 1.0f;
    return {x * inverseW, y * inverseW, z * inverseW};
}

Vector3 Matrix4::TransformDirection(const Vector3& d) const
{
    // Leaves out the translation column and the divide by w, since a direction has no position.
    // The result is not normalized: a scale in the matrix changes its length.
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
            m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

Matrix4 Matrix4::Transposed() const
{
    // For a pure rotation this is also the inverse, which Camera::ViewMatrix relies on.
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            result(row, column) = (*this)(column, row);
        }
    }
    return result;
}

Matrix4 Matrix4::Inverted() const
{
    // Cofactor expansion (the classic MESA gluInvertMatrix layout, which is transpose-agnostic).
    const auto& a = m;
    // Holds the transposed cofactors until the division below turns them into the inverse. For
    // Scale({2, 4, 5}), inv[0] = 4 * 5 * 1 = 20.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Expands along the first row, reusing the cofactors just computed. In the scale example this
    // is 2 * 20 = 40, so inv[0] ends as 20 / 40 = 0.5.
    const float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix, such as a scale with a zero component, yields the identity with no other
    // sign of failure. The test is exact, so a nearly singular matrix is still divided and can
    // give very large values.
    if (determinant == 0.0f)
    {
        return Matrix4();
    }
    for (float& value : inv)
    {
        value /= determinant;
    }
    return Matrix4(inv);
}

Matrix4 Matrix4::Translation(const Vector3& t)
{
    Matrix4 result;
    // The last column is added to a point as is: Translation({5, 0, 0}) takes (1, 2, 3) to (6, 2,
    // 3).
    result(0, 3) = t.x;
    result(1, 3) = t.y;
    result(2, 3) = t.z;
    return result;
}

Matrix4 Matrix4::Scale(const Vector3& s)
{
    Matrix4 result;
    result(0, 0) = s.x;
    result(1, 1) = s.y;
    result(2, 2) = s.z;
    return result;
}

Matrix4 Matrix4::Rotation(const Vector3& axis, float degrees)
{
    const Vector3 n = axis.Normalized();
    // Without a direction to turn around, the result is no rotation. The formula below needs a
    // unit axis, otherwise it would also scale.
    if (n == Vector3{})
    {
        return Matrix4();
    }
    // The right-hand-rule formula with the angle negated.
    const float radians = -degrees * std::numbers::pi_v<float> / 180.0f;
    // Because of the negation, 90 degrees around +z gives c near 0 and s = -1, so the first column
    // is about (0, -1, 0) and +x turns to -y. Dropping the minus sign would reverse the direction
    // of each rotation built here.
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    return Matrix4({t * n.x * n.x + c, t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y, 0.0f,  //
                    t * n.x * n.y + s * n.z, t * n.y * n.y + c, t * n.y * n.z - s * n.x, 0.0f,  //
                    t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x, t * n.z * n.z + c, 0.0f,  //
                    0.0f, 0.0f, 0.0f, 1.0f});
}
}  // namespace ZelvarEngine
