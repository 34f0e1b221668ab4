// What the behaviours that drive an entity share: the entity's transform and a speed.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Scene/Behaviour.h>

#include <memory>

namespace ZelvarEditor::Core
{
class EntityBehaviour : public ZelvarEngine::Behaviour
{
public:
    const std::shared_ptr<ZelvarEngine::Transform>& GetTransform() const { return m_transform; }
    void SetTransform(std::shared_ptr<ZelvarEngine::Transform> transform)
    {
        m_transform = std::move(transform);
    }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

protected:
    explicit EntityBehaviour(float speed) : m_speed(speed) {}

    std::shared_ptr<ZelvarEngine::Transform> m_transform;
    float m_speed;
};
}  // namespace ZelvarEditor::Core
