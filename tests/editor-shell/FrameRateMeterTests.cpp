// The frame-rate meter sums up a second or more of frames at a time.
#include "FrameRateMeter.h"

#include <gtest/gtest.h>

#include <vector>

using ZelvarEditor::GUI::QT::FrameRateMeter;

namespace
{
// The meter is fed nanoseconds, so the tables below write milliseconds times this factor.
constexpr qint64 kMillisecond = 1'000'000;

struct Frame
{
    // Adds up to the period, so it decides when a reading comes and the frame rate in it.
    qint64 sinceLast;
    // Only enters the average of milliseconds per frame; it doesn't move the end of the period.
    qint64 work;
};
}  // namespace

TEST(FrameRateMeterTest, ReadsOnceASecondOfFramesWentBy)
{
    // 62 ticks of 16 ms make 992 ms, just short of a second. The 63rd brings 1008 ms, and 63 /
    // 1.008 s gives 62.5 frames per second. The two slow frames end exactly at 1000 ms: 2 per
    // second, with (500 + 300) / 2 = 400 ms of work each.
    const struct
    {
        const char* name;
        std::vector<Frame> frames;
        bool readingAtLast;
        double framesPerSecond;
        double millisecondsPerFrame;
    } cases[] = {
        {"under a second", std::vector<Frame>(62, {16 * kMillisecond, 4 * kMillisecond}), false, 0.0, 0.0},
        {"steady 16 ms ticks", std::vector<Frame>(63, {16 * kMillisecond, 4 * kMillisecond}), true, 62.5,
         4.0},
        {"two slow frames",
         {{600 * kMillisecond, 500 * kMillisecond}, {400 * kMillisecond, 300 * kMillisecond}},
         true,
         2.0,
         400.0},
    };
    for (const auto& testCase : cases)
    {
        FrameRateMeter meter;
        std::optional<FrameRateMeter::Reading> reading;
        for (size_t index = 0; index < testCase.frames.size(); ++index)
        {
            reading = meter.AddFrame(testCase.frames[index].sinceLast, testCase.frames[index].work);
            // The last frame is left to the check after the loop, since only there do the cases
            // differ.
            if (index + 1 < testCase.frames.size())
            {
                ASSERT_FALSE(reading)
                    << testCase.name << ": no reading before the period is over, frame " << index;
            }
        }
        ASSERT_EQ(reading.has_value(), testCase.readingAtLast) << testCase.name;
        if (reading)
        {
            EXPECT_DOUBLE_EQ(reading->framesPerSecond, testCase.framesPerSecond) << testCase.name;
            EXPECT_DOUBLE_EQ(reading->millisecondsPerFrame, testCase.millisecondsPerFrame) << testCase.name;
        }
    }
}

TEST(FrameRateMeterTest, EachReadingCoversOnlyTheFramesSinceThePreviousOne)
{
    FrameRateMeter meter;
    ASSERT_TRUE(meter.AddFrame(1000 * kMillisecond, 100 * kMillisecond));

    EXPECT_FALSE(meter.AddFrame(500 * kMillisecond, 10 * kMillisecond));
    const auto reading = meter.AddFrame(500 * kMillisecond, 30 * kMillisecond);

    // Had the first frame stayed in the sums, this would read 3 frames in 2 s, or 1.5 per second.
    ASSERT_TRUE(reading);
    EXPECT_DOUBLE_EQ(reading->framesPerSecond, 2.0);
    EXPECT_DOUBLE_EQ(reading->millisecondsPerFrame, 20.0);
}
