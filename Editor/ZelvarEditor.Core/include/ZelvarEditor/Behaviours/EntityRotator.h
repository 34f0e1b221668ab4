// Spins a transform about a world-space axis at a constant speed.
#pragma once

#include <ZelvarEditor/Behaviours/EntityBehaviour.h>

#include <ZelvarEngine/Math/Vector3.h>

namespace ZelvarEditor::Core
{
class EntityRotator : public EntityBehaviour
{
public:
    EntityRotator() : EntityBehaviour(45.0f) {}  // degrees per second

    // Turns the transform by `speed` degrees per second about the axis (a zero axis does nothing).
    void Update(float seconds) override;

    const ZelvarEngine::Vector3& GetAxis() const { return m_axis; }
    void SetAxis(const ZelvarEngine::Vector3& axis) { m_axis = axis; }

private:
    ZelvarEngine::Vector3 m_axis{0.0f, 1.0f, 0.0f};
};
}  // namespace ZelvarEditor::Core
