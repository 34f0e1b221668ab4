// Moves a transform back and forth along the straight line between two points.
#pragma once

#include <ZelvarEditor/Behaviours/EntityBehaviour.h>

#include <ZelvarEngine/Math/Vector3.h>

namespace ZelvarEditor::Core
{
class EntityMover : public EntityBehaviour
{
public:
    EntityMover() : EntityBehaviour(1.0f) {}  // units per second

    // Places the transform at the start position (0 = point 1, 1 = point 2, clamped).
    void Start() override;
    // Advances `speed` units per second towards the current end point and turns round there.
    // Without Start, the trip begins at point 1.
    void Update(float seconds) override;

    const ZelvarEngine::Vector3& GetPoint1() const { return m_point1; }
    void SetPoint1(const ZelvarEngine::Vector3& point) { m_point1 = point; }
    const ZelvarEngine::Vector3& GetPoint2() const { return m_point2; }
    void SetPoint2(const ZelvarEngine::Vector3& point) { m_point2 = point; }
    float GetStart() const { return m_start; }
    void SetStart(float start) { m_start = start; }

private:
    void ApplyPosition() const;

    ZelvarEngine::Vector3 m_point1{0.0f, 0.0f, 0.0f};
    ZelvarEngine::Vector3 m_point2{0.0f, 0.0f, 5.0f};
    float m_start = 0.0f;
    float m_phase = 0.0f;  // 0 at point 1, 1 at point 2, back to point 1 at 2
};
}  // namespace ZelvarEditor::Core
