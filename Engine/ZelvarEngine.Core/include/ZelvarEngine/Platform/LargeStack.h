// Running work whose recursion follows its input (compilers, importers) on a thread with a
// large stack, so input that nests deeply cannot overflow the caller's stack.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace ZelvarEngine::Platform
{
// Enough for the libraries we hand input to; the memory is reserved, and only used pages count.
inline constexpr size_t kLargeStackBytes = size_t{512} << 20;

// Runs `work` on a new thread with a stack of `stackBytes` and waits for it to finish (calling
// this thread's wait hook meanwhile, when one is set); an exception thrown by `work` is thrown
// again here. False, with `error` set, when no such thread
// could be started (then `work` did not run).
bool RunWithLargeStack(const std::function<void()>& work, std::string& error,
                       size_t stackBytes = kLargeStackBytes);

// Calls this thread's wait hook once, when one is set and it is not running already. A library
// that keeps its own copy of this one (the renderer) gets a function calling this, so that its
// waits reach the hook the program's windows set.
void CallWaitHook();

// While it lives, large-stack work started on this thread calls `whileWaiting` every few
// milliseconds until the work is done, so that a window keeps handling its events during a long
// import. The hook is not called again from inside itself.
class ScopedWaitHook
{
public:
    explicit ScopedWaitHook(std::function<void()> whileWaiting);
    ~ScopedWaitHook();
    ScopedWaitHook(const ScopedWaitHook&) = delete;
    ScopedWaitHook& operator=(const ScopedWaitHook&) = delete;

private:
    std::function<void()> m_previous;
};
}  // namespace ZelvarEngine::Platform
