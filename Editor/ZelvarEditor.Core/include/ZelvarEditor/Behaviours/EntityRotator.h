// Spins a transform about a world-space axis at a constant speed.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Math/Vector3.h>
#include <ZelvarEngine/Scene/Behaviour.h>

#include <memory>

namespace ZelvarEditor::Core
{
class EntityRotator : public ZelvarEngine::Behaviour
{
public:
    EntityRotator() = default;

    // Turns the transform by `speed` degrees per second about the axis (a zero axis does nothing).
    void Update(float seconds) override;

    const std::shared_ptr<ZelvarEngine::Transform>& GetTransform() const { return m_transform; }
    void SetTransform(std::shared_ptr<ZelvarEngine::Transform> transform)
    {
        m_transform = std::move(transform);
    }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    const ZelvarEngine::Vector3& GetAxis() const { return m_axis; }
    void SetAxis(const ZelvarEngine::Vector3& axis) { m_axis = axis; }

private:
    std::shared_ptr<ZelvarEngine::Transform> m_transform;
    float m_speed = 45.0f;  // degrees per second
    ZelvarEngine::Vector3 m_axis{0.0f, 1.0f, 0.0f};
};
}  // namespace ZelvarEditor::Core
