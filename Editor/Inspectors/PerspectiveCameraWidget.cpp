#include "PerspectiveCameraWidget.h"

#include "QFloatField.h"
#include "TransformWidget.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

PerspectiveCameraWidget::PerspectiveCameraWidget(QWidget* parent)
    : QWidget(parent), m_transform(new TransformWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_transform);
    connect(m_transform, &TransformWidget::ValueChanged, this, &PerspectiveCameraWidget::ValueChanged);
    m_nearZ = AddField(QStringLiteral("Near Z"), &ZelvarEngine::PerspectiveCamera::SetNearZ);
    m_farZ = AddField(QStringLiteral("Far Z"), &ZelvarEngine::PerspectiveCamera::SetFarZ);
    m_fovAngle = AddField(QStringLiteral("FOV Angle"), &ZelvarEngine::PerspectiveCamera::SetFovAngle);
}

QFloatField* PerspectiveCameraWidget::AddField(const QString& label,
                                               void (ZelvarEngine::PerspectiveCamera::*setter)(float))
{
    auto* field = new QFloatField(this);
    field->setLabelText(label);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout()->addWidget(field);
    connect(field, &QFloatField::ValueChanged, this,
            [this, setter](float value)
            {
                if (m_camera)
                {
                    ((*m_camera).*setter)(value);
                    emit ValueChanged();
                }
            });
    return field;
}

void PerspectiveCameraWidget::SetCamera(std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera)
{
    m_camera = std::move(camera);
    if (!m_camera)
    {
        return;
    }
    m_transform->SetTransform(m_camera->GetTransform());
    // The fields show six significant digits; announcing them would round the camera.
    const QSignalBlocker nearZ(m_nearZ);
    const QSignalBlocker farZ(m_farZ);
    const QSignalBlocker fovAngle(m_fovAngle);
    m_nearZ->setValue(m_camera->GetNearZ());
    m_farZ->setValue(m_camera->GetFarZ());
    m_fovAngle->setValue(m_camera->GetFovAngle());
}
