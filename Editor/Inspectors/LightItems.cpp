#include "LightItems.h"

#include "SceneFieldBinding.h"
#include "ui_DirectionalLightItem.h"
#include "ui_PointLightItem.h"

#include <QPushButton>

#include <utility>

using ZelvarEngine::Color;
using ZelvarEngine::DirectionalLight;
using ZelvarEngine::PointLight;
using ZelvarEngine::Vector3;

namespace
{
// What every light item does with its form: "Remove" asks to remove the item's record, and the
// colour and intensity every light has are bound to it. `light` is the item's own record
// pointer, which follows the record when the array moves.
template <class Item, class Form, class Record>
void SetUpLightItem(Item* item, Form& ui, Record* const& light)
{
    ui.setupUi(item);
    QObject::connect(ui.removeButton, &QPushButton::clicked, item,
                     [item, &light] { emit item->RemoveRequested(light); });
    BindColorField(*ui.colorField, light->color, [&light](const Color& value) { light->color = value; });
    BindFloatField(*ui.intensityField, light->intensity, [&light](float value) { light->intensity = value; });
}
}  // namespace

DirectionalLightItem::DirectionalLightItem(DirectionalLight* light, int index, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DirectionalLightItemClass>()), m_light(light)
{
    SetUpLightItem(this, *m_ui, m_light);
    SetLight(light, index);
    BindVectorField(*m_ui->directionField, light->direction,
                    [this](const Vector3& value) { m_light->direction = value; });
}

DirectionalLightItem::~DirectionalLightItem() = default;

void DirectionalLightItem::SetLight(DirectionalLight* light, int index)
{
    m_light = light;
    m_ui->titleLabel->setText(QStringLiteral("Directional Light %1").arg(index));
}

PointLightItem::PointLightItem(PointLight* light, int index, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PointLightItemClass>()), m_light(light)
{
    SetUpLightItem(this, *m_ui, m_light);
    SetLight(light, index);
    BindVectorField(*m_ui->positionField, light->position,
                    [this](const Vector3& value) { m_light->position = value; });
    const std::pair<QFloatField*, float PointLight::*> numbers[] = {
        {m_ui->radiusField, &PointLight::radius},
        {m_ui->attenuationC0Field, &PointLight::attenuationC0},
        {m_ui->attenuationC1Field, &PointLight::attenuationC1},
        {m_ui->attenuationC2Field, &PointLight::attenuationC2},
    };
    for (const auto& [field, member] : numbers)
    {
        BindFloatField(*field, light->*member,
                       [this, member = member](float value) { m_light->*member = value; });
    }
}

PointLightItem::~PointLightItem() = default;

void PointLightItem::SetLight(PointLight* light, int index)
{
    m_light = light;
    m_ui->titleLabel->setText(QStringLiteral("Point Light %1").arg(index));
}
