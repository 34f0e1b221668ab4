// The open scene's camera: its transform, near and far planes and field of view.
#pragma once

#include <ZelvarEngine/Math/Camera.h>

#include <QWidget>

#include <memory>

class QFloatField;

namespace Ui
{
class PerspectiveCameraWidgetClass;
}

class PerspectiveCameraWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PerspectiveCameraWidget(QWidget* parent = nullptr);
    ~PerspectiveCameraWidget() override;

    // Shows the camera without writing anything back; an empty camera leaves the fields blank
    // and the edits without effect.
    void SetCamera(std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera);

signals:
    // The user changed the camera.
    void ValueChanged();

private:
    void ConnectField(QFloatField* field, void (ZelvarEngine::PerspectiveCamera::*setter)(float));

    std::unique_ptr<Ui::PerspectiveCameraWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
};
