/*
 * Paints the current colour over the area of a form widget and replaces it through a modal dialog
 * when that area is clicked. Both ways of changing the colour store it and schedule a repaint, but
 * only the dialog emits ValueChanged, so code that sets the colour gets no signal back.
 */
#include "QColorField.h"

#include "SwatchStyle.h"
#include "ui_QColorField.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

QColorField::QColorField(QWidget* parent, const QString& label)
    : QWidget(parent), m_ui(std::make_unique<Ui::QColorFieldClass>())
{
    m_ui->setupUi(this);
    m_ui->label->setText(label);
    ApplySwatchFrame(*m_ui->textureArea);
}

QColorField::~QColorField() = default;

QString QColorField::label() const
{
    return m_ui->label->text();
}

void QColorField::setLabel(const QString& text)
{
    m_ui->label->setText(text);
}

void QColorField::SetValue(const ZelvarEngine::Color& color)
{
    m_color = QColor::fromRgbF(color.r, color.g, color.b, color.a);
    update();
}

ZelvarEngine::Color QColorField::GetValue() const
{
    return {m_color.redF(), m_color.greenF(), m_color.blueF(), m_color.alphaF()};
}

void QColorField::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect swatch = m_ui->textureArea->geometry();
    // The clip has to be set before the fill, which would otherwise cover the whole rectangle.
    painter.setClipPath(SwatchClip(swatch));
    painter.fillRect(swatch, m_color);
}

void QColorField::mousePressEvent(QMouseEvent* event)
{
    // The button is not checked, so pressing any mouse button on the swatch opens the dialog.
    if (m_ui->textureArea->geometry().contains(event->position().toPoint()))
    {
        const QColor chosen = QColorDialog::getColor(m_color, this, QStringLiteral("Select Color"),
                                                     QColorDialog::ShowAlphaChannel);
        // A cancelled dialog returns an invalid colour; the old one then stays and nothing is
        // announced.
        if (chosen.isValid())
        {
            m_color = chosen;
            update();
            emit ValueChanged(GetValue());
        }
    }
    QWidget::mousePressEvent(event);
}
