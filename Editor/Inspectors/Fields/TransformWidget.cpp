/*
 * Edits a shared transform through fields for position, rotation and scale. SetTransform copies
 * the transform's values into the fields with their signals blocked; afterwards a field's change
 * runs a slot that writes that part back and emits ValueChanged. EditFinished is passed on
 * separately, so a listener can tell a running edit from a completed one.
 */
#include "TransformWidget.h"

#include "ui_TransformWidget.h"

#include <QSignalBlocker>

// The scale rule compares after narrowing to float, because the vector stores floats: 1e-50 is not
// zero as a double but becomes 0.0f, so it is refused.
TransformWidget::TransformWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TransformWidgetClass>())
{
    m_ui->setupUi(this);
    connect(m_ui->positionField, &QVector3Field::ValueChanged, this, &TransformWidget::OnPositionChanged);
    connect(m_ui->rotationAxisField, &QVector3Field::ValueChanged, this, &TransformWidget::OnRotationChanged);
    connect(m_ui->rotationAngleField, &QFloatField::ValueChanged, this, &TransformWidget::OnRotationChanged);
    connect(m_ui->scaleField, &QVector3Field::ValueChanged, this, &TransformWidget::OnScaleChanged);
    for (QVector3Field* field : {m_ui->positionField, m_ui->rotationAxisField, m_ui->scaleField})
    {
        connect(field, &QVector3Field::EditFinished, this, &TransformWidget::EditFinished);
    }
    connect(m_ui->rotationAngleField, &QFloatField::EditFinished, this, &TransformWidget::EditFinished);
    // A zero scale flattens the entity and leaves its transform without an inverse.
    m_ui->scaleField->SetValueRule([](double value) { return static_cast<float>(value) != 0.0f; });
}

TransformWidget::~TransformWidget() = default;

void TransformWidget::SetTransform(std::shared_ptr<ZelvarEngine::Transform> transform)
{
    m_transform = std::move(transform);
    // Without a transform the fields keep their last values, and the slots below ignore edits
    // until another transform is set.
    if (!m_transform)
    {
        return;
    }
    // Showing the transform is no edit of it.
    const QSignalBlocker position(m_ui->positionField);
    const QSignalBlocker axis(m_ui->rotationAxisField);
    const QSignalBlocker angle(m_ui->rotationAngleField);
    const QSignalBlocker scale(m_ui->scaleField);
    m_ui->positionField->SetValue(m_transform->GetPosition());
    m_ui->rotationAxisField->SetValue(m_transform->GetRotationAxis());
    m_ui->rotationAngleField->setValue(m_transform->GetRotationAngle());
    m_ui->scaleField->SetValue(m_transform->GetScale());
}

void TransformWidget::OnPositionChanged(const ZelvarEngine::Vector3& position)
{
    if (m_transform)
    {
        m_transform->SetPosition(position);
        emit ValueChanged();
    }
}

void TransformWidget::OnRotationChanged()
{
    if (m_transform)
    {
        // Axis and angle are set together, so a change to either one reads both fields.
        m_transform->SetRotation(m_ui->rotationAxisField->GetValue(),
                                 static_cast<float>(m_ui->rotationAngleField->value()));
        emit ValueChanged();
    }
}

void TransformWidget::OnScaleChanged(const ZelvarEngine::Vector3& scale)
{
    if (m_transform)
    {
        m_transform->SetScale(scale);
        emit ValueChanged();
    }
}
