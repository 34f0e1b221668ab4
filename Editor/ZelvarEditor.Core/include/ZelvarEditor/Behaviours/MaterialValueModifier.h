// Drives one float value of a material with the keyboard: "+" raises it, "-" lowers it,
// `speed` units per second, kept between the minimum and the maximum.
#pragma once

#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Behaviour.h>

#include <memory>
#include <string>

namespace ZelvarEditor::Core
{
class MaterialValueModifier : public ZelvarEngine::Behaviour
{
public:
    MaterialValueModifier() = default;

    // Clamps the material's current value into [minimum, maximum].
    void Start() override;
    void Update(float seconds) override;

    const std::shared_ptr<ZelvarEngine::Rendering::Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<ZelvarEngine::Rendering::Material> material)
    {
        m_material = std::move(material);
    }
    const std::string& GetFieldName() const { return m_fieldName; }
    void SetFieldName(const std::string& name) { m_fieldName = name; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetMinValue() const { return m_minValue; }
    void SetMinValue(float value) { m_minValue = value; }
    float GetMaxValue() const { return m_maxValue; }
    void SetMaxValue(float value) { m_maxValue = value; }

private:
    float ClampToRange(float value) const;

    std::shared_ptr<ZelvarEngine::Rendering::Material> m_material;
    std::string m_fieldName;
    float m_speed = 0.5f;  // value units per second
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
};
}  // namespace ZelvarEditor::Core
