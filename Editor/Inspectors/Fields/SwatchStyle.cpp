/*
 * Styles a widget as a swatch and builds the matching clip; the radius of 4 must agree in both
 * functions.
 */
#include "SwatchStyle.h"

void ApplySwatchFrame(QWidget& area)
{
    area.setStyleSheet(area.styleSheet() +
                       QStringLiteral("QWidget { border: 2px solid #111111; border-radius: 4px; }"));
}

QPainterPath SwatchClip(const QRect& rect)
{
    constexpr qreal CornerRadius = 4.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), CornerRadius, CornerRadius);
    return path;
}
