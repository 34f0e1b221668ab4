// How much of a frame a renderer drew, measured on the image a window shows.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

// Share of pixels that differ clearly from the frame's top-left pixel (the background) and from
// each of `alsoBackground`.
double ShareOfDrawnPixels(const QImage& frame, const std::vector<QColor>& alsoBackground = {});
// Share of pixels that differ clearly between two frames; 1 when their sizes differ.
double ShareOfChangedPixels(const QImage& before, const QImage& after);
// What the native window `surface` shows once `accept` takes it (a presented frame reaches the
// screen through the X server a moment later; lavapipe draws on the processor), or the last
// image grabbed after a timeout.
QImage ShownFrameOnce(const QWidget& surface, const std::function<bool(const QImage&)>& accept);
