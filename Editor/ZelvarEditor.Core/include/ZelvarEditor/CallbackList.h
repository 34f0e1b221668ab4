// Function objects registered with a core object, each under a 64-bit identifier.
// Registration, removal and invocation may happen on any thread; callbacks run outside
// the lock, so a callback may register or unregister others (or itself) while it runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ZelvarEditor::Core
{
// Identifiers come from one counter shared by every list, so no two registrations share one.
inline uint64_t NextCallbackId()
{
    static std::atomic<uint64_t> lastId{0};
    return ++lastId;
}

template <typename... Args>
class CallbackList
{
public:
    using Callback = std::function<void(Args...)>;

    // Returns an identifier that is never 0 and never reused, by this or any other list.
    uint64_t Add(Callback callback)
    {
        const uint64_t id = NextCallbackId();
        std::lock_guard lock(m_mutex);
        m_callbacks.emplace(id, std::make_shared<Callback>(std::move(callback)));
        return id;
    }

    // Unknown identifiers (including ones already removed) are ignored.
    void Remove(uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        m_callbacks.erase(id);
    }

    // Runs the callbacks in registration order; one removed meanwhile is skipped.
    void Invoke(Args... args) const
    {
        std::vector<std::pair<uint64_t, std::shared_ptr<Callback>>> snapshot;
        {
            std::lock_guard lock(m_mutex);
            snapshot.assign(m_callbacks.begin(), m_callbacks.end());
        }
        for (const auto& [id, callback] : snapshot)
        {
            if (IsRegistered(id) && *callback)
            {
                (*callback)(args...);
            }
        }
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_callbacks.clear();
    }

private:
    bool IsRegistered(uint64_t id) const
    {
        std::lock_guard lock(m_mutex);
        return m_callbacks.contains(id);
    }

    mutable std::mutex m_mutex;
    std::map<uint64_t, std::shared_ptr<Callback>> m_callbacks;
};
}  // namespace ZelvarEditor::Core
