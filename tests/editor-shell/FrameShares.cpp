/*
 * Turns pictures into numbers a test can compare, by counting pixels whose colours are clearly
 * apart. One share holds a frame against its own top-left pixel, the other holds two frames
 * against each other position by position, and both use the same colour threshold. ShownFrameOnce
 * supplies such pictures: it grabs the widget from the screen until the caller's condition accepts
 * one or the time is up.
 */
#include "FrameShares.h"

#include <QColor>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace
{
// Sums the red, green and blue distances and ignores alpha. Colours 8 apart in each channel reach
// exactly 24 and still count as the same; one step more makes them differ.
bool ClearlyDiffer(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
}
}  // namespace

double ShareOfDrawnPixels(const QImage& frame, const std::vector<QColor>& alsoBackground)
{
    if (frame.isNull())
    {
        return 0.0;
    }
    const QColor background = frame.pixelColor(0, 0);
    qsizetype drawn = 0;
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            const QColor pixel = frame.pixelColor(x, y);
            // With an empty list all_of is true, so the corner pixel alone decides.
            drawn += ClearlyDiffer(pixel, background) &&
                             std::ranges::all_of(alsoBackground, [&](const QColor& other)
                                                 { return ClearlyDiffer(pixel, other); })
                         ? 1
                         : 0;
        }
    }
    return static_cast<double>(drawn) / static_cast<double>(frame.width() * frame.height());
}

double ShareOfChangedPixels(const QImage& before, const QImage& after)
{
    // A null picture on either side ends here as fully changed, which also keeps the division
    // below from a zero area.
    if (before.isNull() || before.size() != after.size())
    {
        return 1.0;
    }
    qsizetype changed = 0;
    for (int y = 0; y < before.height(); ++y)
    {
        for (int x = 0; x < before.width(); ++x)
        {
            changed += ClearlyDiffer(before.pixelColor(x, y), after.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return static_cast<double>(changed) / static_cast<double>(before.width() * before.height());
}

QImage ShownFrameOnce(const QWidget& surface, const std::function<bool(const QImage&)>& accept)
{
    QImage frame;
    // The outcome of the wait is dropped on purpose: after 30 seconds the caller gets the last
    // grab, accepted or not, and has to check it.
    static_cast<void>(QTest::qWaitFor(
        [&]
        {
            frame = surface.screen()->grabWindow(surface.winId()).toImage();
            return accept(frame);
        },
        30000));
    return frame;
}
