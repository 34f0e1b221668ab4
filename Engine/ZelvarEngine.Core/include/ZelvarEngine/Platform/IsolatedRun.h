// Running work on untrusted input (compiling a shader a project brought) in a child process
// copied from this one, so that a crash of the library doing it, or work that never ends, cannot
// take the caller down: the child hands back bytes, and the caller waits only so long.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace ZelvarEngine::Platform
{
struct IsolatedRunLimits
{
    // Processor time the child may use; it is stopped beyond that.
    std::chrono::seconds processorTime{5};
    // Time the caller waits at most, whatever the child does (it may be waiting on something).
    std::chrono::seconds wallTime{30};
};

enum class IsolatedOutcome
{
    Finished,    // `output` holds what the work returned
    Crashed,     // the child died of a signal or an exception; `detail` says which
    TimedOut,    // the child used up its time and was stopped
    NotStarted,  // no child could be made; `detail` says why
};

struct IsolatedResult
{
    IsolatedOutcome outcome = IsolatedOutcome::NotStarted;
    std::string output;
    std::string detail;
};

// Runs `work` in a forked child on a large stack and returns the bytes it produced. The child
// runs only `work` and then ends without running exit handlers; `work` must touch nothing but
// its own input (no logging, no windows). While waiting, this thread's wait hook (see
// LargeStack.h) keeps being called.
IsolatedResult RunIsolated(const std::function<std::string()>& work, const IsolatedRunLimits& limits = {});
}  // namespace ZelvarEngine::Platform
