// How much of a frame a renderer drew, measured on the image a window shows.
#pragma once

#include <QImage>

// Share of pixels that differ clearly from the frame's top-left pixel (the background).
double ShareOfDrawnPixels(const QImage& frame);
// Share of pixels that differ clearly between two frames; 1 when their sizes differ.
double ShareOfChangedPixels(const QImage& before, const QImage& after);
