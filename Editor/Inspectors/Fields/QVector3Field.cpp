/*
 * Joins three number fields into one vector. A change in one of them makes the widget read all
 * three and announce the whole vector, and the end of an edit is passed on as the widget's own
 * signal.
 */
#include "QVector3Field.h"

#include "ui_QVector3Field.h"

QVector3Field::QVector3Field(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::QVector3FieldClass>())
{
    m_ui->setupUi(this);
    // Appended to the label's existing style sheet, so the style set in the form is kept.
    m_ui->label->setStyleSheet(m_ui->label->styleSheet() + QStringLiteral("#label { padding-top: 5px; }"));
    for (QFloatField* field : {m_ui->xField, m_ui->yField, m_ui->zField})
    {
        // Zeroed before the connections below, so construction announces nothing.
        field->setValue(0.0);
        connect(field, &QFloatField::ValueChanged, this, [this] { emit ValueChanged(GetValue()); });
        connect(field, &QFloatField::EditFinished, this, &QVector3Field::EditFinished);
    }
}

QVector3Field::~QVector3Field() = default;

QString QVector3Field::labelText() const
{
    return m_ui->label->text();
}

void QVector3Field::setLabelText(const QString& text)
{
    m_ui->label->setText(text);
}

double QVector3Field::valueX() const
{
    return m_ui->xField->value();
}

double QVector3Field::valueY() const
{
    return m_ui->yField->value();
}

double QVector3Field::valueZ() const
{
    return m_ui->zField->value();
}

void QVector3Field::setValueX(double value)
{
    m_ui->xField->setValue(value);
}

void QVector3Field::setValueY(double value)
{
    m_ui->yField->setValue(value);
}

void QVector3Field::setValueZ(double value)
{
    m_ui->zField->setValue(value);
}

// The components are set one after another, so a change announced midway carries a mixed vector:
// going from (1, 2, 3) to (4, 5, 6), the first step reads (4, 2, 3). Callers that want silence
// block this widget's signals.
void QVector3Field::SetValue(const ZelvarEngine::Vector3& value)
{
    setValueX(value.x);
    setValueY(value.y);
    setValueZ(value.z);
}

ZelvarEngine::Vector3 QVector3Field::GetValue() const
{
    return {static_cast<float>(valueX()), static_cast<float>(valueY()), static_cast<float>(valueZ())};
}

void QVector3Field::SetValueRule(const std::function<bool(double)>& accepts)
{
    for (QFloatField* field : {m_ui->xField, m_ui->yField, m_ui->zField})
    {
        field->SetValueRule(accepts);
    }
}
