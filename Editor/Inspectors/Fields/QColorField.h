// A colour swatch with a label; clicking the swatch opens the colour dialog.
#pragma once

#include <ZelvarEngine/Math/Color.h>

#include <QColor>
#include <QWidget>

#include <memory>

namespace Ui
{
class QColorFieldClass;
}

class QColorField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel STORED true DESIGNABLE true)

public:
    explicit QColorField(QWidget* parent = nullptr, const QString& label = {});
    ~QColorField() override;

    QString label() const;
    void setLabel(const QString& text);

    // Shows the colour without announcing it.
    void SetValue(const ZelvarEngine::Color& color);
    ZelvarEngine::Color GetValue() const;

signals:
    void ValueChanged(ZelvarEngine::Color newColor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<Ui::QColorFieldClass> m_ui;
    QColor m_color;
};
