// The open scene's camera: its transform, near and far planes and field of view, edited in place
// or, with an undo stack, through undoable steps ("Move Camera", "Edit Near Z of Camera").
#pragma once

#include <ZelvarEngine/Math/Camera.h>

#include <QWidget>

#include <memory>

class QFloatField;
class TransformBinding;

namespace Ui
{
class PerspectiveCameraWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;
}

class PerspectiveCameraWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PerspectiveCameraWidget(QWidget* parent = nullptr,
                                     ZelvarEditor::GUI::QT::SceneUndoStack* undoStack = nullptr);
    ~PerspectiveCameraWidget() override;

    // Shows the camera without writing anything back; an empty camera leaves the fields blank
    // and the edits without effect.
    void SetCamera(std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera);

signals:
    // The user changed the camera.
    void ValueChanged();

private:
    void ConnectField(QFloatField* field, float (ZelvarEngine::PerspectiveCamera::*getter)() const,
                      void (ZelvarEngine::PerspectiveCamera::*setter)(float));
    void AddRangeRules();

    std::unique_ptr<Ui::PerspectiveCameraWidgetClass> m_ui;
    ZelvarEditor::GUI::QT::SceneUndoStack* m_undoStack;
    TransformBinding* m_transformBinding;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
};
