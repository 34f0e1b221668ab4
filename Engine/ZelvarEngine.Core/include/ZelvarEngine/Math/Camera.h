// Cameras look along their transform's +Z with +Y up (left-handed view space).
// Projections map view depth [near, far] to [0, 1] with y up; the renderer negates
// element (1, 1) to match Vulkan's downward y.
#pragma once

#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Math/Transform.h>

#include <memory>

namespace ZelvarEngine
{
class Camera
{
public:
    explicit Camera(std::shared_ptr<Transform> transform);
    virtual ~Camera() = default;

    const std::shared_ptr<Transform>& GetTransform() const { return m_transform; }
    // World-to-view: the inverse of the transform's rotation and translation (scale ignored).
    Matrix4 ViewMatrix() const;

    const Matrix4& GetProjectionMatrix() const { return m_projection; }
    const Matrix4& GetInverseProjectionMatrix() const { return m_inverseProjection; }

    virtual void ChangeAspect(float aspect) = 0;

protected:
    std::shared_ptr<Transform> m_transform;
    Matrix4 m_projection;
    Matrix4 m_inverseProjection;
};

class PerspectiveCamera : public Camera
{
public:
    // fovAngle is the vertical field of view in degrees.
    PerspectiveCamera(std::shared_ptr<Transform> transform, float nearZ, float farZ, float aspect,
                      float fovAngle);

    void ChangeAspect(float aspect) override;
    void SetFovAngle(float degrees);
    void SetNearZ(float nearZ);
    void SetFarZ(float farZ);

    float GetNearZ() const { return m_nearZ; }
    float GetFarZ() const { return m_farZ; }
    float GetAspect() const { return m_aspect; }
    float GetFovAngle() const { return m_fovAngle; }

private:
    void UpdateProjection();

    float m_nearZ;
    float m_farZ;
    float m_aspect;
    float m_fovAngle;
};
}  // namespace ZelvarEngine
