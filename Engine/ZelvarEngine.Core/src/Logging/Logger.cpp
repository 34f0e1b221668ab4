/*
 * Keeps a process-wide list of log entries and tells registered callbacks when it changes. Writers
 * change the list under one mutex, release it, and then notify on the calling thread. Callbacks
 * receive no data and read the log themselves; readers get copies, so no reference into the list
 * escapes the lock.
 */
#include <ZelvarEngine/Logging/Logger.h>

#include <map>
#include <mutex>

namespace ZelvarEngine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::vector<LogEntry> entries;
    std::map<uint64_t, std::function<void()>> callbacks;
    uint64_t nextCallbackId = 1;
};

LogState& State()
{
    static LogState state;
    return state;
}

// Callbacks run outside the lock so they may read the log (or log again) themselves.
void NotifyChanged()
{
    // Copying also lets a callback register or unregister others without disturbing the loop. A
    // callback unregistered after the copy was taken can still run once more.
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(State().mutex);
        for (const auto& [id, callback] : State().callbacks)
        {
            callbacks.push_back(callback);
        }
    }
    for (const auto& callback : callbacks)
    {
        callback();
    }
}
}  // namespace

void Logger::Log(const std::string& message)
{
    Append(message, LogLevelLog);
}

void Logger::LogWarning(const std::string& message)
{
    Append(message, LogLevelWarning);
}

void Logger::LogError(const std::string& message)
{
    Append(message, LogLevelError);
}

void Logger::Append(const std::string& message, int32_t level)
{
    {
        std::lock_guard lock(State().mutex);
        State().entries.push_back({message, level});
    }
    NotifyChanged();
}

void Logger::ClearLogs()
{
    {
        std::lock_guard lock(State().mutex);
        State().entries.clear();
    }
    NotifyChanged();
}

uint64_t Logger::RegisterCallback(std::function<void()> callback)
{
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not reused after unregistering, so an old id cannot remove a
    // newer callback.
    const uint64_t id = State().nextCallbackId++;
    State().callbacks.emplace(id, std::move(callback));
    return id;
}

void Logger::UnregisterCallback(uint64_t id)
{
    std::lock_guard lock(State().mutex);
    State().callbacks.erase(id);
}

size_t Logger::GetCount()
{
    std::lock_guard lock(State().mutex);
    return State().entries.size();
}

LogEntry Logger::GetEntry(size_t index)
{
    std::lock_guard lock(State().mutex);
    // The list may have been cleared since the caller asked for the count, so the index is checked
    // under the lock and a default entry is returned when it is out of range.
    return index < State().entries.size() ? State().entries[index] : LogEntry{};
}

std::vector<LogEntry> Logger::GetEntries()
{
    std::lock_guard lock(State().mutex);
    return State().entries;
}
}  // namespace ZelvarEngine
