/*
 * Runs a function in a forked copy of the process, so that a crash or endless loop there cannot
 * take the caller down. The child sends its returned string through a pipe and reports success or
 * an exception by its exit code. The parent reads until the pipe ends or the wall time is up, then
 * reaps the child and turns its status into an outcome. Changes the function makes to memory stay
 * in the child; only the string comes back.
 */
#include <ZelvarEngine/Platform/IsolatedRun.h>

#include <ZelvarEngine/Platform/LargeStack.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace ZelvarEngine::Platform
{
namespace
{
// The child's exit code when `work` threw; its output is then the exception's text.
constexpr int kThrewExitCode = 3;
// Bounds each wait for data, so the deadline is looked at about every 20 ms even when the child is
// silent.
constexpr int kPollMilliseconds = 20;
// The waiting itself needs little stack.
constexpr size_t kWaiterStackBytes = size_t{1} << 20;

void WriteAll(int fd, const std::string& bytes)
{
    // A pipe may take only part of the bytes at once, so writing goes on from the count already
    // accepted.
    size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count <= 0)
        {
            return;
        }
        written += static_cast<size_t>(count);
    }
}

[[noreturn]] void RunChild(const std::function<std::string()>& work, const IsolatedRunLimits& limits, int fd)
{
    // Whatever the parent had set to run while waiting belongs to its windows, not to this copy.
    const ScopedWaitHook noHook({});
    // With a limit of 2, the child gets SIGXCPU after 2 seconds of processor time and SIGKILL
    // after 3, should it survive the first signal.
    const auto seconds = static_cast<rlim_t>(limits.processorTime.count());
    const rlimit processor{seconds, seconds + 1};
    ::setrlimit(RLIMIT_CPU, &processor);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::string output;
    int code = 0;
    try
    {
        std::string error;
        // An exception from the work is rethrown on this thread and reaches the handlers below; a
        // false return means the worker thread could not be started.
        if (!RunWithLargeStack([&] { output = work(); }, error))
        {
            output = error;
            code = kThrewExitCode;
        }
    }
    catch (const std::exception& exception)
    {
        output = exception.what();
        code = kThrewExitCode;
    }
    catch (...)
    {
        output = "unknown exception";
        code = kThrewExitCode;
    }
    // The output must be written before _exit, which ends the child at once without running
    // destructors or exit handlers copied from the parent.
    WriteAll(fd, output);
    ::_exit(code);
}

// Reads the child's output until it closes its end, the time is up or it ends; then reaps it.
IsolatedResult WaitForChild(pid_t child, int fd, const IsolatedRunLimits& limits)
{
    IsolatedResult result;
    const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
    bool timedOut = false;
    char buffer[65536];
    for (;;)
    {
        // Checked before each read, so a child that writes without pause is stopped as well.
        if (std::chrono::steady_clock::now() >= deadline)
        {
            timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, kPollMilliseconds);
        if (ready < 0 && errno != EINTR)
        {
            ::kill(child, SIGKILL);
            break;
        }
        if (ready <= 0)
        {
            continue;
        }
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero means end of file: no process holds the write end any more, normally because the
        // child has ended.
        if (count <= 0)
        {
            break;
        }
        result.output.append(buffer, static_cast<size_t>(count));
    }
    int status = 0;
    // Reaping is needed on every path, killed children included, or a zombie process would remain.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A SIGKILL without a passed deadline is counted as the hard processor limit, so it is
    // reported as TimedOut and not as Crashed.
    const bool overProcessorTime =
        WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || (WTERMSIG(status) == SIGKILL && !timedOut));
    if (timedOut || overProcessorTime)
    {
        result.outcome = IsolatedOutcome::TimedOut;
        result.output.clear();
    }
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    {
        result.outcome = IsolatedOutcome::Finished;
    }
    else
    {
        result.outcome = IsolatedOutcome::Crashed;
        if (WIFSIGNALED(status))
        {
            result.detail = std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" +
                            ::strsignal(WTERMSIG(status)) + ")";
        }
        else if (WEXITSTATUS(status) == kThrewExitCode)
        {
            // For this exit code the pipe carried the exception's text, so it becomes the detail
            // before the output is cleared.
            result.detail = result.output;
        }
        else
        {
            result.detail = "exit code " + std::to_string(WEXITSTATUS(status));
        }
        result.output.clear();
    }
    return result;
}
}  // namespace

IsolatedResult RunIsolated(const std::function<std::string()>& work, const IsolatedRunLimits& limits)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
    {
        return {IsolatedOutcome::NotStarted, {}, std::string("cannot make a pipe: ") + std::strerror(errno)};
    }
    const pid_t child = ::fork();
    if (child < 0)
    {
        // Saved first, because the close calls may change errno.
        const int code = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        return {
            IsolatedOutcome::NotStarted, {}, std::string("cannot start a process: ") + std::strerror(code)};
    }
    if (child == 0)
    {
        ::close(ends[0]);
        // RunChild does not return, so only the parent goes on to close its write end. Were that
        // end left open, the parent's read would never see end of file.
        RunChild(work, limits, ends[1]);
    }
    ::close(ends[1]);
    IsolatedResult result;
    std::string error;
    // The wait runs on a worker so that this thread's wait hook keeps its window responsive.
    if (!RunWithLargeStack([&] { result = WaitForChild(child, ends[0], limits); }, error, kWaiterStackBytes))
    {
        // Reached only when the worker could not start, so the child has not been waited for yet;
        // this thread then waits without calling its hook.
        result = WaitForChild(child, ends[0], limits);
    }
    ::close(ends[0]);
    return result;
}
}  // namespace ZelvarEngine::Platform
