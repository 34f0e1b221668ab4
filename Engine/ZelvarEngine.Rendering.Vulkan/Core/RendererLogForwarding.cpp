/*
 * Hands new log entries to a host's callback by index. The mutex guards the position and keeps the
 * sink from changing during a pass.
 */
#include "Core/RendererLogForwarding.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{
using ZelvarEngine::Logger;

std::atomic<ZelvarRendererLogSink> g_sink{nullptr};
std::mutex g_forwardMutex;
size_t g_forwarded = 0;

// With position 5 and count 7, entries 5 and 6 are sent. The position advances without a sink too,
// so those entries are not replayed later.
void ForwardNewEntries()
{
    const std::lock_guard lock(g_forwardMutex);
    const size_t count = Logger::GetCount();
    // A cleared log starts counting again.
    for (g_forwarded = std::min(g_forwarded, count); g_forwarded < count; ++g_forwarded)
    {
        if (const ZelvarRendererLogSink sink = g_sink.load())
        {
            const ZelvarEngine::LogEntry entry = Logger::GetEntry(g_forwarded);
            sink(entry.message.c_str(), entry.level);
        }
    }
}
}  // namespace

extern "C" void ZelvarForwardRendererLog(ZelvarRendererLogSink sink)
{
    // The static registers the callback once, however often the sink is replaced.
    static const uint64_t kCallback = Logger::RegisterCallback(ForwardNewEntries);
    static_cast<void>(kCallback);
    const std::lock_guard lock(g_forwardMutex);
    g_forwarded = Logger::GetCount();
    g_sink = sink;
}
