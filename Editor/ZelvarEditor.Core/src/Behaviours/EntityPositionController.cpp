/*
 * Moves a transform in the XZ plane while arrow keys are held, scaling the step by the seconds
 * passed so that speed does not depend on the update rate.
 */
#include <ZelvarEditor/Behaviours/EntityPositionController.h>

#include <ZelvarEngine/Platform/Input.h>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Platform::Input;
using ZelvarEngine::Platform::Key;

void EntityPositionController::Update(float seconds)
{
    if (m_transform == nullptr)
    {
        return;
    }
    // Opposite keys held together cancel to 0.
    const auto axis = [](Key positive, Key negative)
    { return (Input::IsKeyDown(positive) ? 1.0f : 0.0f) - (Input::IsKeyDown(negative) ? 1.0f : 0.0f); };
    const ZelvarEngine::Vector3 direction{axis(Key::Right, Key::Left), 0.0f, axis(Key::Up, Key::Down)};
    m_transform->SetPosition(m_transform->GetPosition() + direction * (m_speed * seconds));
}
}  // namespace ZelvarEditor::Core
