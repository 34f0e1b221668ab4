#include "PerspectiveCameraWidget.h"

#include "ui_PerspectiveCameraWidget.h"

#include <QSignalBlocker>

PerspectiveCameraWidget::PerspectiveCameraWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PerspectiveCameraWidgetClass>())
{
    m_ui->setupUi(this);
    m_ui->verticalLayout->setAlignment(Qt::AlignTop);
    connect(m_ui->transformWidget, &TransformWidget::ValueChanged, this,
            &PerspectiveCameraWidget::ValueChanged);
    ConnectField(m_ui->nearZField, &ZelvarEngine::PerspectiveCamera::SetNearZ);
    ConnectField(m_ui->farZField, &ZelvarEngine::PerspectiveCamera::SetFarZ);
    ConnectField(m_ui->fovAngleField, &ZelvarEngine::PerspectiveCamera::SetFovAngle);
}

PerspectiveCameraWidget::~PerspectiveCameraWidget() = default;

void PerspectiveCameraWidget::ConnectField(QFloatField* field,
                                           void (ZelvarEngine::PerspectiveCamera::*setter)(float))
{
    connect(field, &QFloatField::ValueChanged, this,
            [this, setter](float value)
            {
                if (m_camera)
                {
                    ((*m_camera).*setter)(value);
                    emit ValueChanged();
                }
            });
}

void PerspectiveCameraWidget::SetCamera(std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera)
{
    m_camera = std::move(camera);
    if (!m_camera)
    {
        return;
    }
    m_ui->transformWidget->SetTransform(m_camera->GetTransform());
    // The fields show six significant digits; announcing them would round the camera.
    const QSignalBlocker nearZ(m_ui->nearZField);
    const QSignalBlocker farZ(m_ui->farZField);
    const QSignalBlocker fovAngle(m_ui->fovAngleField);
    m_ui->nearZField->setValue(m_camera->GetNearZ());
    m_ui->farZField->setValue(m_camera->GetFarZ());
    m_ui->fovAngleField->setValue(m_camera->GetFovAngle());
}
