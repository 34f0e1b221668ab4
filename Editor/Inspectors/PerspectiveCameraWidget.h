// The open scene's camera: its transform, near and far planes and field of view.
#pragma once

#include <ZelvarEngine/Math/Camera.h>

#include <QWidget>

#include <memory>

class QFloatField;
class TransformWidget;

class PerspectiveCameraWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PerspectiveCameraWidget(QWidget* parent = nullptr);

    // Shows the camera without writing anything back; an empty camera leaves the fields blank
    // and the edits without effect.
    void SetCamera(std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera);

signals:
    // The user changed the camera.
    void ValueChanged();

private:
    QFloatField* AddField(const QString& label, void (ZelvarEngine::PerspectiveCamera::*setter)(float));

    TransformWidget* m_transform;
    QFloatField* m_nearZ;
    QFloatField* m_farZ;
    QFloatField* m_fovAngle;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
};
