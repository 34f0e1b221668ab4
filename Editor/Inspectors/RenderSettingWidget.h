// The open scene's render settings: the global ray-tracing material, the hybrid background
// colour and the switches deciding which render modes the main window offers; with an undo
// stack, each change is a step on it ("Enable Ray Tracing Support").
#pragma once

#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>

class QCheckBox;

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;
}

namespace Ui
{
class RenderSettingWidgetClass;
}

class RenderSettingWidget : public QWidget
{
    Q_OBJECT

public:
    RenderSettingWidget(std::shared_ptr<ZelvarEngine::Scene> scene, QWidget* parent,
                        ZelvarEditor::GUI::QT::SceneUndoStack* undoStack = nullptr);
    ~RenderSettingWidget() override;

private:
    // `what` names the support in the steps: "Enable <what>", "Disable <what>".
    void ConnectSupportSwitch(QCheckBox* box, bool checked, void (*apply)(const bool&), const QString& what);

    std::unique_ptr<Ui::RenderSettingWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    ZelvarEditor::GUI::QT::SceneUndoStack* m_undoStack;
};
