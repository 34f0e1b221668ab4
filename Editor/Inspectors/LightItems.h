// One directional or point light of the open scene, edited in place in the scene's light array.
#pragma once

#include "LightItemFrame.h"

#include <ZelvarEngine/Scene/Lights.h>

class DirectionalLightItem : public LightItemFrame
{
    Q_OBJECT

public:
    // `index` is the light's place in the scene's list, shown in the title.
    DirectionalLightItem(ZelvarEngine::DirectionalLight* light, int index, QWidget* parent);

    // Points the item at its record again after the array moved or shrank.
    void SetLight(ZelvarEngine::DirectionalLight* light, int index);

signals:
    void RemoveRequested(ZelvarEngine::DirectionalLight* light);

private:
    ZelvarEngine::DirectionalLight* m_light;
};

class PointLightItem : public LightItemFrame
{
    Q_OBJECT

public:
    PointLightItem(ZelvarEngine::PointLight* light, int index, QWidget* parent);

    void SetLight(ZelvarEngine::PointLight* light, int index);

signals:
    void RemoveRequested(ZelvarEngine::PointLight* light);

private:
    ZelvarEngine::PointLight* m_light;
};
