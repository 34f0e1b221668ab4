#include <ZelvarEditor/Behaviours/EntityMover.h>

#include <algorithm>
#include <cmath>

namespace ZelvarEditor::Core
{
void EntityMover::Start()
{
    m_phase = std::clamp(m_start, 0.0f, 1.0f);
    ApplyPosition();
}

void EntityMover::Update(float seconds)
{
    const float length = (m_point2 - m_point1).Length();
    if (length > 0.0f)
    {
        // One round trip is a phase of 2 (out and back); a long step wraps as often as needed.
        m_phase = std::fmod(m_phase + m_speed * seconds / length, 2.0f);
        if (m_phase < 0.0f)
        {
            m_phase += 2.0f;
        }
    }
    ApplyPosition();
}

void EntityMover::ApplyPosition() const
{
    if (m_transform != nullptr)
    {
        const float fraction = m_phase <= 1.0f ? m_phase : 2.0f - m_phase;
        m_transform->SetPosition(m_point1 + (m_point2 - m_point1) * fraction);
    }
}
}  // namespace ZelvarEditor::Core
