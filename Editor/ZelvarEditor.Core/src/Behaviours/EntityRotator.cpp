/*
 * Turns a transform around its axis by speed times elapsed seconds; a zero-length axis gives no
 * direction, so it is skipped.
 */
#include <ZelvarEditor/Behaviours/EntityRotator.h>

namespace ZelvarEditor::Core
{
void EntityRotator::Update(float seconds)
{
    if (m_transform == nullptr || m_axis.Length() == 0.0f)
    {
        return;
    }
    m_transform->RotateAround(m_axis, m_speed * seconds);
}
}  // namespace ZelvarEditor::Core
