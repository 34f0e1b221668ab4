// The open scene's render settings: the global ray-tracing material, the hybrid background
// colour and the switches deciding which render modes the main window offers.
#pragma once

#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>

class RenderSettingWidget : public QWidget
{
    Q_OBJECT

public:
    RenderSettingWidget(std::shared_ptr<ZelvarEngine::Scene> scene, QWidget* parent);

private:
    void AddBackgroundRow();
    void AddSupportSwitch(const QString& text, bool checked, void (*apply)(bool));

    std::shared_ptr<ZelvarEngine::Scene> m_scene;
};
