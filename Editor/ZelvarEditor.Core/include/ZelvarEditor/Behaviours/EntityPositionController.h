// Moves a transform in the world's XZ plane with the arrow keys: Up/Down along +Z/-Z,
// Right/Left along +X/-X.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Scene/Behaviour.h>

#include <memory>

namespace ZelvarEditor::Core
{
class EntityPositionController : public ZelvarEngine::Behaviour
{
public:
    EntityPositionController() = default;

    void Update(float seconds) override;

    const std::shared_ptr<ZelvarEngine::Transform>& GetTransform() const { return m_transform; }
    void SetTransform(std::shared_ptr<ZelvarEngine::Transform> transform)
    {
        m_transform = std::move(transform);
    }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

private:
    std::shared_ptr<ZelvarEngine::Transform> m_transform;
    float m_speed = 2.0f;  // units per second
};
}  // namespace ZelvarEditor::Core
