/*
 * Measures how much of a window's image was drawn or changed. Images are first brought to one
 * 32-bit format, then a shared loop counts the pixels a condition picks and divides by the area. A
 * separate polling helper grabs the screen until the caller's condition holds or time runs out.
 */
#include "FrameShares.h"

#include <QColor>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace
{
// Sums the three channel distances and ignores alpha. Grey 100 against grey 108 gives 24 and
// counts as equal; 25 is the first sum that differs.
bool ClearlyDiffer(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24;
}

// Every pixel of a frame in one format, read through its scan lines (a colour per pixel through
// QImage::pixelColor is slow enough to delay what a measuring loop waits for).
QImage Opaque(const QImage& frame)
{
    return frame.convertToFormat(QImage::Format_RGB32);
}

// `counted` gets x, y and the colour. The frame must be 32-bit, since its lines are read as QRgb,
// and not empty, since its area divides the count.
template <typename Counted>
double ShareOf(const QImage& frame, const Counted& counted)
{
    qsizetype count = 0;
    for (int y = 0; y < frame.height(); ++y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x)
        {
            count += counted(x, y, line[x]) ? 1 : 0;
        }
    }
    return static_cast<double>(count) / static_cast<double>(frame.width() * frame.height());
}
}  // namespace

double ShareOfDrawnPixels(const QImage& frame, const std::vector<QColor>& alsoBackground)
{
    if (frame.isNull())
    {
        return 0.0;
    }
    const QImage pixels = Opaque(frame);
    const QRgb background = pixels.pixel(0, 0);
    std::vector<QRgb> others;
    std::ranges::transform(alsoBackground, std::back_inserter(others),
                           [](const QColor& color) { return color.rgb(); });
    return ShareOf(pixels,
                   [&](int, int, QRgb pixel)
                   {
                       return ClearlyDiffer(pixel, background) &&
                              std::ranges::all_of(others,
                                                  [&](QRgb other) { return ClearlyDiffer(pixel, other); });
                   });
}

double ShareOfChangedPixels(const QImage& before, const QImage& after)
{
    // Two null images have equal sizes, so the null test is what keeps a zero area out of the
    // division.
    if (before.isNull() || before.size() != after.size())
    {
        return 1.0;
    }
    const QImage earlier = Opaque(before);
    const QImage later = Opaque(after);
    return ShareOf(
        earlier, [&](int x, int y, QRgb pixel)
        { return ClearlyDiffer(pixel, reinterpret_cast<const QRgb*>(later.constScanLine(y))[x]); });
}

QImage ShownFrameOnce(const QWidget& surface, const std::function<bool(const QImage&)>& accept)
{
    QImage frame;
    // The wait's result is dropped: after 30 seconds the last refused image is still returned.
    static_cast<void>(QTest::qWaitFor(
        [&]
        {
            frame = surface.screen()->grabWindow(surface.winId()).toImage();
            return accept(frame);
        },
        30000));
    return frame;
}
