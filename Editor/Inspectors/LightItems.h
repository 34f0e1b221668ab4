// One directional or point light of the open scene, edited in place in the scene's light array.
#pragma once

#include <ZelvarEngine/Scene/Lights.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class DirectionalLightItemClass;
class PointLightItemClass;
}  // namespace Ui

class DirectionalLightItem : public QWidget
{
    Q_OBJECT

public:
    // `index` is the light's place in the scene's list, shown in the title.
    DirectionalLightItem(ZelvarEngine::DirectionalLight* light, int index, QWidget* parent);
    ~DirectionalLightItem() override;

    // Points the item at its record again after the array moved or shrank.
    void SetLight(ZelvarEngine::DirectionalLight* light, int index);

signals:
    void RemoveRequested(ZelvarEngine::DirectionalLight* light);

private:
    std::unique_ptr<Ui::DirectionalLightItemClass> m_ui;
    ZelvarEngine::DirectionalLight* m_light;
};

class PointLightItem : public QWidget
{
    Q_OBJECT

public:
    PointLightItem(ZelvarEngine::PointLight* light, int index, QWidget* parent);
    ~PointLightItem() override;

    void SetLight(ZelvarEngine::PointLight* light, int index);

signals:
    void RemoveRequested(ZelvarEngine::PointLight* light);

private:
    std::unique_ptr<Ui::PointLightItemClass> m_ui;
    ZelvarEngine::PointLight* m_light;
};
