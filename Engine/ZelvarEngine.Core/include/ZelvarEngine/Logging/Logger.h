// The process-wide log: entries {message, level} in logging order.
// Safe to use from any thread; callbacks run on the logging thread, after the change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZelvarEngine
{
enum LogLevel : int32_t
{
    LogLevelLog = 1,
    LogLevelWarning = 2,
    LogLevelError = 4,
};

struct LogEntry
{
    std::string message;
    int32_t level = LogLevelLog;
};

class Logger
{
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Append(const std::string& message, int32_t level);
    static void ClearLogs();

    // Called after every change of the log (append or clear). Returns an identifier for unregistering.
    static uint64_t RegisterCallback(std::function<void()> callback);
    static void UnregisterCallback(uint64_t id);

    static size_t GetCount();
    // Entry i, or an empty entry when i is out of range (the log may have been cleared meanwhile).
    static LogEntry GetEntry(size_t index);
    static std::vector<LogEntry> GetEntries();
};
}  // namespace ZelvarEngine
