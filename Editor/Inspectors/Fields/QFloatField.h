// One number with a label; dragging the label sideways changes the number.
#pragma once

#include "NumberText.h"

#include <QDoubleValidator>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui
{
class FloatFieldClass;
}

class QFloatField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText STORED true DESIGNABLE true)
    Q_PROPERTY(double value READ value WRITE setValue STORED true DESIGNABLE true)

public:
    explicit QFloatField(QWidget* parent = nullptr);
    ~QFloatField() override;

    QString labelText() const;
    void setLabelText(const QString& text);
    double value() const { return m_value; }
    // Stores the value and announces it when it changed. The field shows the shortest text that
    // reads back to the same float, rounded to four decimals unless it is being edited; the
    // rounding is only shown, the kept value stays.
    void setValue(double value);
    // Values `accepts` refuses are treated as text that is no number: the field shows the red
    // border and keeps its value, and leaving the field shows the kept value again.
    void SetValueRule(std::function<bool(double)> accepts);

signals:
    void ValueChanged(float newValue);
    // An edit ended: the label drag was released or the typed text was left.
    void EditFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTextChanged(const QString& text);
    bool HandleLabelMouse(QEvent* event);
    bool Accepts(double value) const;
    // Puts the kept value back in place of refused text, and once the field is left in place of
    // any text.
    void ShowKeptValue(NumberTextUse use);
    void ShowValue(NumberTextUse use);

    std::unique_ptr<Ui::FloatFieldClass> m_ui;
    QDoubleValidator m_validator;
    std::function<bool(double)> m_accepts;
    double m_value = 0.0;
    bool m_dragging = false;
    int m_dragStartX = 0;
    double m_dragStartValue = 0.0;
};
