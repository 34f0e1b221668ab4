// Flies its camera while the right mouse button is held: W/S move along the view direction,
// A/D sideways, mouse movement turns the camera. Whoever adds it to a scene gives it that
// scene's camera (the scene reader does); without one it does nothing.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Scene/Behaviour.h>

#include <memory>

namespace ZelvarEditor::Core
{
class BasicCameraNavigator : public ZelvarEngine::Behaviour
{
public:
    BasicCameraNavigator() = default;

    void Start() override;
    void Update(float seconds) override;

    const std::shared_ptr<ZelvarEngine::Camera>& GetCamera() const { return m_camera; }
    void SetCamera(std::shared_ptr<ZelvarEngine::Camera> camera) { m_camera = std::move(camera); }

    float GetForwardMoveSpeed() const { return m_forwardMoveSpeed; }
    void SetForwardMoveSpeed(float speed) { m_forwardMoveSpeed = speed; }
    float GetSideMoveSpeed() const { return m_sideMoveSpeed; }
    void SetSideMoveSpeed(float speed) { m_sideMoveSpeed = speed; }
    float GetRotateSpeed() const { return m_rotateSpeed; }
    void SetRotateSpeed(float speed) { m_rotateSpeed = speed; }

private:
    std::shared_ptr<ZelvarEngine::Camera> m_camera;
    float m_forwardMoveSpeed = 5.0f;  // units per second
    float m_sideMoveSpeed = 5.0f;     // units per second
    float m_rotateSpeed = 0.1f;       // degrees per pixel of mouse movement
};
}  // namespace ZelvarEditor::Core
