// Position, scale and an axis-angle rotation (degrees) of an entity or camera.
#pragma once

#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Math/Vector3.h>

namespace ZelvarEngine
{
class Transform
{
public:
    Transform();
    Transform(const Vector3& position, const Vector3& scale, const Vector3& rotationAxis,
              float rotationAngle);

    void SetPosition(const Vector3& position);
    void SetScale(const Vector3& scale);
    // Rotation of `angle` degrees about `axis` (Matrix4::Rotation's convention); the axis is
    // kept as given (a zero axis means no rotation).
    void SetRotation(const Vector3& axis, float angle);

    const Vector3& GetPosition() const { return m_position; }
    const Vector3& GetScale() const { return m_scale; }
    const Vector3& GetRotationAxis() const { return m_rotationAxis; }
    float GetRotationAngle() const { return m_rotationAngle; }

    // Moves along the local forward (+Z) or right (+X) direction.
    void MoveForward(float distance);
    void MoveRight(float distance);
    // Adds a rotation of `angle` degrees about the world-space `axis` after the current one.
    void RotateAround(const Vector3& axis, float angle);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    // Model matrix: translation x rotation x scale.
    Matrix4 Matrix() const;
    Matrix4 RotateMatrix() const;

private:
    Vector3 m_position;
    Vector3 m_scale{1.0f, 1.0f, 1.0f};
    Vector3 m_rotationAxis{0.0f, 1.0f, 0.0f};
    float m_rotationAngle = 0.0f;
};
}  // namespace ZelvarEngine
