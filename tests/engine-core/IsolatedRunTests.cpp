// Work run in a child process: its result comes back whole, and a crash, an exception or work
// that never ends is reported instead of taking the caller down.
#include <ZelvarEngine/Platform/IsolatedRun.h>
#include <ZelvarEngine/Platform/LargeStack.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>

namespace
{
namespace Platform = ZelvarEngine::Platform;
using namespace std::chrono_literals;

// One row of the table below: the work to run in the child and what the parent should report about
// it.
struct IsolatedCase
{
    // Also becomes part of the GoogleTest name, so it must be unique in the table and made of
    // letters, digits or underscores.
    std::string name;
    friend void PrintTo(const IsolatedCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::function<std::string()> work;
    Platform::IsolatedOutcome outcome;
    std::string output;  // expected output of finished work; part of the detail otherwise
};

// Larger than a pipe holds, so the parent must read while the child writes.
std::string LargeOutput()
{
    std::string text(3 << 20, 'a');
    // Marks the start of each 4096-byte block with a letter from 'b' to 'u', so a lost or swapped
    // block changes the text: offset 0 gets 'b', offset 4096 gets 'c'.
    for (size_t i = 0; i < text.size(); i += 4096) text[i] = static_cast<char>('b' + (i / 4096) % 20);
    return text;
}

std::string Spin()
{
    // Volatile accesses count as side effects, so the compiler may not remove the endless loop.
    volatile uint64_t counter = 0;
    for (;;)
    {
        counter = counter + 1;
    }
}

// Uses almost no processor time, so the wall time limit has to end it. The loop is needed because
// pause returns after a handled signal.
std::string Sleep()
{
    for (;;) ::pause();
}

class IsolatedRuns : public ::testing::TestWithParam<IsolatedCase>
{
};

TEST_P(IsolatedRuns, ReportWhatTheWorkDid)
{
    const IsolatedCase& testCase = GetParam();
    const auto start = std::chrono::steady_clock::now();
    // Spin should reach the one second of processor time first, while Sleep runs into the three
    // seconds of wall time.
    const Platform::IsolatedResult result =
        Platform::RunIsolated(testCase.work, {.processorTime = 1s, .wallTime = 3s});
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result.outcome, testCase.outcome) << result.detail;
    // Compares inside EXPECT_TRUE so that a mismatch prints a byte count instead of 3 MiB of text.
    // For unfinished work, an empty expected output is found in any detail, so those rows check
    // the outcome alone.
    if (testCase.outcome == Platform::IsolatedOutcome::Finished)
        EXPECT_TRUE(result.output == testCase.output) << result.output.size() << " bytes";
    else
        EXPECT_NE(result.detail.find(testCase.output), std::string::npos) << result.detail;
    EXPECT_LT(elapsed, 10s);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, IsolatedRuns,
    ::testing::Values(
        IsolatedCase{"SmallResult", [] { return std::string("done"); }, Platform::IsolatedOutcome::Finished,
                     "done"},
        IsolatedCase{"LargeResult", LargeOutput, Platform::IsolatedOutcome::Finished, LargeOutput()},
        IsolatedCase{"EmptyResult", [] { return std::string(); }, Platform::IsolatedOutcome::Finished, ""},
        IsolatedCase{"Crash",
                     []
                     {
                         std::raise(SIGSEGV);
                         // Reached just if the signal did not end the child; the outcome would
                         // then be Finished and the row would fail.
                         return std::string("survived");
                     },
                     Platform::IsolatedOutcome::Crashed, ""},
        IsolatedCase{"Exception", []() -> std::string { throw std::runtime_error("no way"); },
                     Platform::IsolatedOutcome::Crashed, "no way"},
        IsolatedCase{"EndlessWork", Spin, Platform::IsolatedOutcome::TimedOut, ""},
        IsolatedCase{"EndlessWait", Sleep, Platform::IsolatedOutcome::TimedOut, ""}),
    [](const ::testing::TestParamInfo<IsolatedCase>& param) { return param.param.name; });

TEST(Platform, TheWaitHookKeepsRunningWhileAChildWorks)
{
    // The counter lives in the parent, and increments made in a child process would not show up
    // here. More than five calls during a sleep of 0.3 s means the hook runs about every 50 ms or
    // faster.
    int calls = 0;
    const Platform::ScopedWaitHook hook([&] { ++calls; });
    const Platform::IsolatedResult result = Platform::RunIsolated(
        []
        {
            ::usleep(300000);
            return std::string("slept");
        });

    EXPECT_EQ(result.outcome, Platform::IsolatedOutcome::Finished);
    EXPECT_EQ(result.output, "slept");
    EXPECT_GT(calls, 5);
}
}  // namespace
