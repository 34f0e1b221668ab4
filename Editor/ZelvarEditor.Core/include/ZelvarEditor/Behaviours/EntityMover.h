// Moves a transform back and forth along the straight line between two points.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Math/Vector3.h>
#include <ZelvarEngine/Scene/Behaviour.h>

#include <memory>

namespace ZelvarEditor::Core
{
class EntityMover : public ZelvarEngine::Behaviour
{
public:
    EntityMover() = default;

    // Places the transform at the start position (0 = point 1, 1 = point 2, clamped).
    void Start() override;
    // Advances `speed` units per second towards the current end point and turns round there.
    // Without Start, the trip begins at point 1.
    void Update(float seconds) override;

    const std::shared_ptr<ZelvarEngine::Transform>& GetTransform() const { return m_transform; }
    void SetTransform(std::shared_ptr<ZelvarEngine::Transform> transform)
    {
        m_transform = std::move(transform);
    }
    const ZelvarEngine::Vector3& GetPoint1() const { return m_point1; }
    void SetPoint1(const ZelvarEngine::Vector3& point) { m_point1 = point; }
    const ZelvarEngine::Vector3& GetPoint2() const { return m_point2; }
    void SetPoint2(const ZelvarEngine::Vector3& point) { m_point2 = point; }
    float GetStart() const { return m_start; }
    void SetStart(float start) { m_start = start; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

private:
    void ApplyPosition() const;

    std::shared_ptr<ZelvarEngine::Transform> m_transform;
    ZelvarEngine::Vector3 m_point1{0.0f, 0.0f, 0.0f};
    ZelvarEngine::Vector3 m_point2{0.0f, 0.0f, 5.0f};
    float m_start = 0.0f;
    float m_speed = 1.0f;  // units per second
    float m_phase = 0.0f;  // 0 at point 1, 1 at point 2, back to point 1 at 2
};
}  // namespace ZelvarEditor::Core
