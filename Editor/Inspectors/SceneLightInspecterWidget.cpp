#include "SceneLightInspecterWidget.h"

SceneLightInspecterWidget::SceneLightInspecterWidget(std::shared_ptr<ZelvarEngine::Scene> scene,
                                                     QWidget* parent)
    : QWidget(parent), m_scene(std::move(scene))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    m_directional.emplace(m_scene->directionalLights, QStringLiteral("Directional Lights"), this, layout);
    m_point.emplace(m_scene->pointLights, QStringLiteral("Point Lights"), this, layout);
}
