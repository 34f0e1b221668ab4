/*
 * Keeps a position, a scale and an axis-angle rotation, and derives matrices and direction vectors
 * from them on request. Nothing is cached, so a setter needs no update step, but each direction or
 * matrix query builds its rotation matrix anew. Moves run along the object's rotated axes, so
 * turning before moving gives a different place than moving before turning.
 */
#include <ZelvarEngine/Math/Transform.h>

#include <cmath>
#include <numbers>

namespace ZelvarEngine
{
namespace
{
// Unit quaternion in Matrix4::Rotation's angle convention (angles negated against the
// right-hand rule).
struct Quaternion
{
    float w = 1.0f;
    Vector3 v;

    static Quaternion FromAxisAngle(const Vector3& axis, float degrees)
    {
        const Vector3 n = axis.Normalized();
        // A zero axis has no direction to turn about, so it yields the identity and RotateAround
        // then leaves the orientation unchanged.
        if (n == Vector3{})
        {
            return {};
        }
        const float half = -degrees * std::numbers::pi_v<float> / 360.0f;
        return {std::cos(half), n * std::sin(half)};
    }

    Quaternion operator*(const Quaternion& o) const
    {
        return {w * o.w - v.Dot(o.v), o.v * w + v * o.w + v.Cross(o.v)};
    }

    void ToAxisAngle(Vector3& axis, float& degrees) const
    {
        const float sinHalf = v.Length();
        if (sinHalf < 1e-7f)
        {
            degrees = 0.0f;
            return;  // no rotation: keep the caller's axis
        }
        // The right-hand-rule angle about v equals the engine's angle about -v.
        axis = v * (-1.0f / sinHalf);
        // sinHalf is positive here, so the angle comes out between 0 and 360 degrees: a turn of
        // -90 about an axis is stored as 90 about the opposite axis.
        degrees = 2.0f * std::atan2(sinHalf, w) * 180.0f / std::numbers::pi_v<float>;
    }
};
}  // namespace

Transform::Transform() = default;

Transform::Transform(const Vector3& position, const Vector3& scale, const Vector3& rotationAxis,
                     float rotationAngle)
    : m_position(position), m_scale(scale), m_rotationAxis(rotationAxis), m_rotationAngle(rotationAngle)
{
}

void Transform::SetPosition(const Vector3& position)
{
    m_position = position;
}

void Transform::SetScale(const Vector3& scale)
{
    m_scale = scale;
}

void Transform::SetRotation(const Vector3& axis, float angle)
{
    m_rotationAxis = axis;
    m_rotationAngle = angle;
}

void Transform::MoveForward(float distance)
{
    m_position += Forward() * distance;
}

void Transform::MoveRight(float distance)
{
    m_position += Right() * distance;
}

void Transform::RotateAround(const Vector3& axis, float angle)
{
    // The new turn stands on the left of the product, so it is applied after the stored one, about
    // axes that do not turn with the object.
    const Quaternion combined =
        Quaternion::FromAxisAngle(axis, angle) * Quaternion::FromAxisAngle(m_rotationAxis, m_rotationAngle);
    combined.ToAxisAngle(m_rotationAxis, m_rotationAngle);
}

Vector3 Transform::Forward() const
{
    return RotateMatrix().TransformDirection({0.0f, 0.0f, 1.0f});
}

Vector3 Transform::Right() const
{
    return RotateMatrix().TransformDirection({1.0f, 0.0f, 0.0f});
}

Vector3 Transform::Up() const
{
    return RotateMatrix().TransformDirection({0.0f, 1.0f, 0.0f});
}

Matrix4 Transform::Matrix() const
{
    return Matrix4::Translation(m_position) * RotateMatrix() * Matrix4::Scale(m_scale);
}

Matrix4 Transform::RotateMatrix() const
{
    // Scale is left out, so Forward, Right and Up, and the moves built on them, do not depend on
    // it.
    return Matrix4::Rotation(m_rotationAxis, m_rotationAngle);
}
}  // namespace ZelvarEngine
