// One number with a label; dragging the label sideways changes the number.
#pragma once

#include <QDoubleValidator>
#include <QWidget>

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
    // Stores the value and shows it with six significant digits; the shown text is parsed
    // back, so the kept value is the one displayed.
    void setValue(double value);

signals:
    void ValueChanged(float newValue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTextChanged(const QString& text);
    bool HandleLabelMouse(QEvent* event);

    std::unique_ptr<Ui::FloatFieldClass> m_ui;
    QDoubleValidator m_validator;
    double m_value = 0.0;
    bool m_dragging = false;
    int m_dragStartX = 0;
    double m_dragStartValue = 0.0;
};
