/*
 * Raises or lowers one named float of a material while Plus or Minus is held. Start pulls the
 * stored value into the range once; Update then reads the value back from the material each time,
 * so a change made elsewhere becomes the new starting point.
 */
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

#include <ZelvarEngine/Platform/Input.h>

#include <algorithm>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Platform::Input;
using ZelvarEngine::Platform::Key;

void MaterialValueModifier::Start()
{
    float value = 0.0f;
    if (m_material != nullptr && m_material->GetFloat(m_fieldName, value))
    {
        m_material->SetFloat(m_fieldName, ClampToRange(value));
    }
}

void MaterialValueModifier::Update(float seconds)
{
    const float direction =
        (Input::IsKeyDown(Key::Plus) ? 1.0f : 0.0f) - (Input::IsKeyDown(Key::Minus) ? 1.0f : 0.0f);
    float value = 0.0f;
    if (direction == 0.0f || m_material == nullptr || !m_material->GetFloat(m_fieldName, value))
    {
        return;
    }
    // From 0.9 with speed 2, Plus and a 0.1 s step, the sum 1.1 is cut to 1.0 for bounds 0 and 1.
    m_material->SetFloat(m_fieldName, ClampToRange(value + direction * m_speed * seconds));
}

float MaterialValueModifier::ClampToRange(float value) const
{
    // The bounds may be typed in either order.
    return std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
}
}  // namespace ZelvarEditor::Core
