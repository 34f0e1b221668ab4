/*
 * Runs a function on a new thread with a chosen stack size while the caller waits, so to the
 * caller it acts like a plain call, exceptions included. A thread may set a wait hook, which is
 * called repeatedly during that wait. The worker and the caller share one Job, whose mutex guards
 * the done flag.
 */
#include <ZelvarEngine/Platform/LargeStack.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <utility>

namespace ZelvarEngine::Platform
{
namespace
{
constexpr auto kWaitHookInterval = std::chrono::milliseconds(10);

// Set per thread: a worker starts without a hook, even if the thread that started it has one.
thread_local std::function<void()> t_waitHook;

// Lives on the caller's stack, so the caller must join the worker before it returns.
struct Job
{
    const std::function<void()>* work;
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

void* RunJob(void* argument)
{
    auto* job = static_cast<Job*>(argument);
    try
    {
        (*job->work)();
    }
    catch (...)
    {
        // An exception must not leave a thread's start function, as that would end the process; it
        // is kept for the caller to rethrow.
        job->failure = std::current_exception();
    }
    {
        std::lock_guard lock(job->mutex);
        job->done = true;
    }
    job->finished.notify_all();
    return nullptr;
}

// Calls this thread's wait hook until the job is done; the hook is unset while it runs, so work
// it starts itself simply waits.
void WaitWithHook(Job& job)
{
    std::function<void()> hook = std::exchange(t_waitHook, {});
    std::unique_lock lock(job.mutex);
    while (!job.done)
    {
        // The hook runs unlocked, so a slow one does not keep the worker from setting done.
        lock.unlock();
        hook();
        lock.lock();
        job.finished.wait_for(lock, kWaitHookInterval, [&] { return job.done; });
    }
    t_waitHook = std::move(hook);
}
}  // namespace

void CallWaitHook()
{
    if (!t_waitHook)
    {
        return;
    }
    std::function<void()> hook = std::exchange(t_waitHook, {});
    hook();
    t_waitHook = std::move(hook);
}

ScopedWaitHook::ScopedWaitHook(std::function<void()> whileWaiting)
    : m_previous(std::exchange(t_waitHook, std::move(whileWaiting)))
{
}

// Puts back the hook that was set before, so scopes on one thread must end in reverse order of
// their creation.
ScopedWaitHook::~ScopedWaitHook()
{
    t_waitHook = std::move(m_previous);
}

bool RunWithLargeStack(const std::function<void()>& work, std::string& error, size_t stackBytes)
{
    // A std::thread cannot choose its stack size; pthread attributes can.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int code = pthread_attr_setstacksize(&attributes, stackBytes);
    Job job;
    job.work = &work;
    pthread_t thread{};
    if (code == 0)
    {
        code = pthread_create(&thread, &attributes, RunJob, &job);
    }
    pthread_attr_destroy(&attributes);
    if (code != 0)
    {
        error = std::string("cannot start a worker thread: ") + std::strerror(code);
        return false;
    }
    if (t_waitHook)
    {
        WaitWithHook(job);
    }
    // Without a hook, this is the whole wait. Once joined, the worker no longer touches the job,
    // so failure can be read without the lock.
    pthread_join(thread, nullptr);
    if (job.failure)
    {
        std::rethrow_exception(job.failure);
    }
    return true;
}
}  // namespace ZelvarEngine::Platform
