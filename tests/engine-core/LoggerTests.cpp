/*
 * Checks the log, which is one static store shared by the whole process: entry order and levels,
 * change callbacks, and logging from two threads. The fixture empties the log around each test and
 * removes the callbacks registered through it, so counts start from zero.
 */
#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ZelvarEngine;

namespace
{
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { Logger::ClearLogs(); }
    void TearDown() override
    {
        // Callbacks go before the log is cleared, because clearing calls them too and they hold
        // references to locals of a test body that has already returned.
        for (const uint64_t id : m_callbacks)
        {
            Logger::UnregisterCallback(id);
        }
        Logger::ClearLogs();
    }
    uint64_t Register(std::function<void()> callback)
    {
        m_callbacks.push_back(Logger::RegisterCallback(std::move(callback)));
        return m_callbacks.back();
    }

    std::vector<uint64_t> m_callbacks;
};
}  // namespace

TEST_F(LoggerTest, KeepsEntriesInOrderWithTheirLevels)
{
    Logger::Log("first");
    Logger::LogWarning("second");
    Logger::LogError("third");
    const std::vector<LogEntry> entries = Logger::GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "first");
    EXPECT_EQ(entries[0].level, 1);
    EXPECT_EQ(entries[1].level, 2);
    EXPECT_EQ(entries[2].level, 4);
    EXPECT_EQ(Logger::GetEntry(2).message, "third");
    EXPECT_EQ(Logger::GetEntry(99).message, "") << "out of range gives an empty entry";
}

TEST_F(LoggerTest, CallbacksRunAfterEveryChangeUntilUnregistered)
{
    int calls = 0;
    size_t countSeen = 0;
    const uint64_t id = Register(
        [&]
        {
            ++calls;
            // Reading the log here would hang if the logger still held a non-recursive lock while
            // calling back.
            countSeen = Logger::GetCount();  // the callback may read the log
        });
    Logger::Log("a");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(countSeen, 1u);
    Logger::ClearLogs();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(countSeen, 0u);

    Logger::UnregisterCallback(id);
    Logger::Log("b");
    EXPECT_EQ(calls, 2);
    EXPECT_NE(Register([] {}), id) << "identifiers are not reused";
}

TEST_F(LoggerTest, TwoThreadsLoggingLoseNothing)
{
    // Atomic because both threads log at once and the callback may run on either.
    std::atomic<int> calls = 0;
    Register([&] { ++calls; });
    constexpr int kPerThread = 2000;
    auto writer = [](const char* prefix)
    {
        for (int i = 0; i < kPerThread; ++i)
        {
            Logger::LogWarning(std::string(prefix) + std::to_string(i));
        }
    };
    std::thread first(writer, "a");
    std::thread second(writer, "b");
    first.join();
    second.join();

    EXPECT_EQ(calls.load(), 2 * kPerThread);
    const std::vector<LogEntry> entries = Logger::GetEntries();
    ASSERT_EQ(entries.size(), 2u * kPerThread);
    // Each thread's messages keep their own order.
    int nextA = 0;
    int nextB = 0;
    for (const LogEntry& entry : entries)
    {
        // Picks the counter by prefix, so the threads may interleave freely: "a17" must come when
        // nextA is 17, whatever "b" has reached.
        int& next = entry.message[0] == 'a' ? nextA : nextB;
        EXPECT_EQ(entry.message.substr(1), std::to_string(next++));
    }
}
