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

// Runs `work` on a new thread with a stack of `stackBytes` and waits for it to finish; an
// exception thrown by `work` is thrown again here. False, with `error` set, when no such thread
// could be started (then `work` did not run).
bool RunWithLargeStack(const std::function<void()>& work, std::string& error,
                       size_t stackBytes = kLargeStackBytes);
}  // namespace ZelvarEngine::Platform
