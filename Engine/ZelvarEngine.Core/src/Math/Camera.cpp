/*
 * Derives view and projection matrices for a camera placed by a shared transform. The view matrix
 * is computed from the transform on each call, while the projection and its inverse are stored and
 * rebuilt together by the constructor and each setter. Matrices act on column vectors, so the
 * rightmost factor applies first.
 */
#include <ZelvarEngine/Math/Camera.h>

#include <cmath>
#include <numbers>

namespace ZelvarEngine
{
Camera::Camera(std::shared_ptr<Transform> transform)
    : m_transform(transform ? std::move(transform) : std::make_shared<Transform>())
{
}

Matrix4 Camera::ViewMatrix() const
{
    // Inverse of translation x rotation: transpose of the rotation, then the negated translation.
    const Matrix4 inverseRotation = m_transform->RotateMatrix().Transposed();
    // Moves the camera to the origin first, then undoes its rotation. Transposing inverts only a
    // pure rotation, so RotateMatrix must contain no scale.
    return inverseRotation * Matrix4::Translation(-m_transform->GetPosition());
}

PerspectiveCamera::PerspectiveCamera(std::shared_ptr<Transform> transform, float nearZ, float farZ,
                                     float aspect, float fovAngle)
    : Camera(std::move(transform)), m_nearZ(nearZ), m_farZ(farZ), m_aspect(aspect), m_fovAngle(fovAngle)
{
    UpdateProjection();
}

void PerspectiveCamera::ChangeAspect(float aspect)
{
    m_aspect = aspect;
    UpdateProjection();
}

void PerspectiveCamera::SetFovAngle(float degrees)
{
    m_fovAngle = degrees;
    UpdateProjection();
}

void PerspectiveCamera::SetNearZ(float nearZ)
{
    m_nearZ = nearZ;
    UpdateProjection();
}

void PerspectiveCamera::SetFarZ(float farZ)
{
    m_farZ = farZ;
    UpdateProjection();
}

void PerspectiveCamera::UpdateProjection()
{
    // Left-handed perspective with depth in [0, 1]: clip.w = view z.
    const float fovRadians = m_fovAngle * std::numbers::pi_v<float> / 180.0f;
    // A 90 degree field of view gives tan(45) = 1 and yScale 1; aspect 2 then makes xScale 0.5.
    // The zero checks here and below avoid dividing by zero.
    const float tangent = std::tan(fovRadians * 0.5f);
    const float yScale = tangent != 0.0f ? 1.0f / tangent : 1.0f;
    const float xScale = m_aspect != 0.0f ? yScale / m_aspect : yScale;
    const float depthRange = m_farZ - m_nearZ;
    // With near 1 and far 2, zScale is 2: view z 1 maps to 2 - 2 = 0, and view z 2 to (4 - 2) / 2
    // = 1 after the divide by w.
    const float zScale = depthRange != 0.0f ? m_farZ / depthRange : 1.0f;
    m_projection = Matrix4({xScale, 0.0f, 0.0f, 0.0f,               //
                            0.0f, yScale, 0.0f, 0.0f,               //
                            0.0f, 0.0f, zScale, -m_nearZ * zScale,  //
                            0.0f, 0.0f, 1.0f, 0.0f});
    m_inverseProjection = m_projection.Inverted();
}
}  // namespace ZelvarEngine
