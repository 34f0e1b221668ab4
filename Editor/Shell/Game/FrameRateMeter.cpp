/*
 * Adds up frame periods and work times until a second has passed, then averages both and starts
 * again from zero.
 */
#include "FrameRateMeter.h"

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr qint64 kNanosecondsPerSecond = 1'000'000'000;
constexpr double kNanosecondsPerMillisecond = 1e6;
}  // namespace

std::optional<FrameRateMeter::Reading> FrameRateMeter::AddFrame(qint64 sinceLastFrame, qint64 work)
{
    m_periodNanoseconds += sinceLastFrame;
    m_workNanoseconds += work;
    // Counted before the averages are taken, so the divisor is at least 1.
    ++m_frames;
    if (m_periodNanoseconds < kNanosecondsPerSecond)
    {
        return std::nullopt;
    }
    // For example, 60 frames over 1,200,000,000 ns with 300,000,000 ns of work read as 50 frames
    // per second and 5 ms per frame.
    const Reading reading{
        .framesPerSecond = static_cast<double>(m_frames) * static_cast<double>(kNanosecondsPerSecond) /
                           static_cast<double>(m_periodNanoseconds),
        .millisecondsPerFrame =
            static_cast<double>(m_workNanoseconds) / m_frames / kNanosecondsPerMillisecond,
    };
    *this = {};
    return reading;
}
}  // namespace ZelvarEditor::GUI::QT
