#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>

#include <ZelvarEngine/Platform/Input.h>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Platform::Input;
using ZelvarEngine::Platform::Key;
using ZelvarEngine::Platform::MouseButton;

void BasicCameraNavigator::Start()
{
    // Movement made before the game started must not turn the camera on the first frame.
    float dx = 0.0f;
    float dy = 0.0f;
    Input::TakeMouseDelta(dx, dy);
}

void BasicCameraNavigator::Update(float seconds)
{
    float dx = 0.0f;
    float dy = 0.0f;
    Input::TakeMouseDelta(dx, dy);
    if (m_camera == nullptr || !Input::IsMouseButtonDown(MouseButton::Right))
    {
        return;
    }
    ZelvarEngine::Transform& transform = *m_camera->GetTransform();
    // Turning follows the mouse as in the scene view: moving right turns the view right.
    transform.RotateAround(transform.Up(), -dx * m_rotateSpeed);
    transform.RotateAround(transform.Right(), -dy * m_rotateSpeed);

    const float forward = (Input::IsKeyDown(Key::W) ? 1.0f : 0.0f) - (Input::IsKeyDown(Key::S) ? 1.0f : 0.0f);
    const float side = (Input::IsKeyDown(Key::D) ? 1.0f : 0.0f) - (Input::IsKeyDown(Key::A) ? 1.0f : 0.0f);
    transform.MoveForward(forward * m_forwardMoveSpeed * seconds);
    transform.MoveRight(side * m_sideMoveSpeed * seconds);
}
}  // namespace ZelvarEditor::Core
