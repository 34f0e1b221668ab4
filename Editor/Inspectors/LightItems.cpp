#include "LightItems.h"

#include <QPushButton>

using ZelvarEngine::Color;
using ZelvarEngine::Vector3;

DirectionalLightItem::DirectionalLightItem(ZelvarEngine::DirectionalLight* light, int index, QWidget* parent)
    : LightItemFrame(parent), m_light(light)
{
    SetLight(light, index);
    connect(RemoveButton(), &QPushButton::clicked, this, [this] { emit RemoveRequested(m_light); });
    AddColorField(QStringLiteral("Color"), light->color,
                  [this](const Color& value) { m_light->color = value; });
    AddVectorField(QStringLiteral("Direction"), light->direction,
                   [this](const Vector3& value) { m_light->direction = value; });
    AddFloatField(QStringLiteral("Intensity"), light->intensity,
                  [this](float value) { m_light->intensity = value; });
    CloseItem();
}

void DirectionalLightItem::SetLight(ZelvarEngine::DirectionalLight* light, int index)
{
    m_light = light;
    SetTitle(QStringLiteral("Directional Light %1").arg(index));
}

PointLightItem::PointLightItem(ZelvarEngine::PointLight* light, int index, QWidget* parent)
    : LightItemFrame(parent), m_light(light)
{
    SetLight(light, index);
    connect(RemoveButton(), &QPushButton::clicked, this, [this] { emit RemoveRequested(m_light); });
    AddColorField(QStringLiteral("Color"), light->color,
                  [this](const Color& value) { m_light->color = value; });
    AddVectorField(QStringLiteral("Position"), light->position,
                   [this](const Vector3& value) { m_light->position = value; });
    AddFloatField(QStringLiteral("Intensity"), light->intensity,
                  [this](float value) { m_light->intensity = value; });
    AddFloatField(QStringLiteral("Radius"), light->radius, [this](float value) { m_light->radius = value; });
    AddFloatField(QStringLiteral("Attenuation C0"), light->attenuationC0,
                  [this](float value) { m_light->attenuationC0 = value; });
    AddFloatField(QStringLiteral("Attenuation C1"), light->attenuationC1,
                  [this](float value) { m_light->attenuationC1 = value; });
    AddFloatField(QStringLiteral("Attenuation C2"), light->attenuationC2,
                  [this](float value) { m_light->attenuationC2 = value; });
    CloseItem();
}

void PointLightItem::SetLight(ZelvarEngine::PointLight* light, int index)
{
    m_light = light;
    SetTitle(QStringLiteral("Point Light %1").arg(index));
}
