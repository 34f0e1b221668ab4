// Sums up the frames a window draws about once a second: how many it drew per second and how
// long one took on average to update and draw, so a user can see how a render mode performs.
#pragma once

#include <QtGlobal>

#include <optional>

namespace ZelvarEditor::GUI::QT
{
class FrameRateMeter
{
public:
    struct Reading
    {
        double framesPerSecond = 0.0;
        double millisecondsPerFrame = 0.0;
    };

    // Records a frame that began `sinceLastFrame` nanoseconds after the previous one (0 for the
    // first) and took `work` nanoseconds. Returns a reading when a second or more of frames has
    // gone by since the last reading, and starts the next period.
    std::optional<Reading> AddFrame(qint64 sinceLastFrame, qint64 work);

private:
    qint64 m_periodNanoseconds = 0;
    qint64 m_workNanoseconds = 0;
    int m_frames = 0;
};
}  // namespace ZelvarEditor::GUI::QT
