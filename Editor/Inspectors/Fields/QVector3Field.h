// Three numbers (x, y, z) with one label, announced together as a vector.
#pragma once

#include <ZelvarEngine/Math/Vector3.h>

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui
{
class QVector3FieldClass;
}

class QVector3Field : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText STORED true DESIGNABLE true)
    Q_PROPERTY(double valueX READ valueX WRITE setValueX STORED true DESIGNABLE true)
    Q_PROPERTY(double valueY READ valueY WRITE setValueY STORED true DESIGNABLE true)
    Q_PROPERTY(double valueZ READ valueZ WRITE setValueZ STORED true DESIGNABLE true)

public:
    explicit QVector3Field(QWidget* parent = nullptr);
    ~QVector3Field() override;

    QString labelText() const;
    void setLabelText(const QString& text);
    double valueX() const;
    double valueY() const;
    double valueZ() const;
    void setValueX(double value);
    void setValueY(double value);
    void setValueZ(double value);

    void SetValue(const ZelvarEngine::Vector3& value);
    ZelvarEngine::Vector3 GetValue() const;
    // The rule of each component (see QFloatField::SetValueRule).
    void SetValueRule(const std::function<bool(double)>& accepts);

signals:
    void ValueChanged(ZelvarEngine::Vector3 newValue);
    // An edit of one of the numbers ended (see QFloatField::EditFinished).
    void EditFinished();

private:
    std::unique_ptr<Ui::QVector3FieldClass> m_ui;
};
