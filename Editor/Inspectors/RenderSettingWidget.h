// The open scene's render settings: the global ray-tracing material, the hybrid background
// colour and the switches deciding which render modes the main window offers.
#pragma once

#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>

class QCheckBox;

namespace Ui
{
class RenderSettingWidgetClass;
}

class RenderSettingWidget : public QWidget
{
    Q_OBJECT

public:
    RenderSettingWidget(std::shared_ptr<ZelvarEngine::Scene> scene, QWidget* parent);
    ~RenderSettingWidget() override;

private:
    void ConnectSupportSwitch(QCheckBox* box, bool checked, void (*apply)(bool));

    std::unique_ptr<Ui::RenderSettingWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
};
