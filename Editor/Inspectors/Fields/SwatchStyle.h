// The frame and rounded clip shared by the colour swatch and the texture preview.
#pragma once

#include <QPainterPath>
#include <QRect>
#include <QWidget>

// Gives `area` the dark rounded frame of a swatch.
void ApplySwatchFrame(QWidget& area);
// The rounded outline a swatch's content is clipped to.
QPainterPath SwatchClip(const QRect& rect);
