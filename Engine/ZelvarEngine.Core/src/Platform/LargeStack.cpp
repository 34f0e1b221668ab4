#include <ZelvarEngine/Platform/LargeStack.h>

#include <pthread.h>

#include <cstring>
#include <exception>

namespace ZelvarEngine::Platform
{
namespace
{
struct Job
{
    const std::function<void()>* work;
    std::exception_ptr failure;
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
        job->failure = std::current_exception();
    }
    return nullptr;
}
}  // namespace

bool RunWithLargeStack(const std::function<void()>& work, std::string& error, size_t stackBytes)
{
    // A std::thread cannot choose its stack size; pthread attributes can.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int code = pthread_attr_setstacksize(&attributes, stackBytes);
    Job job{&work, nullptr};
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
    pthread_join(thread, nullptr);
    if (job.failure)
    {
        std::rethrow_exception(job.failure);
    }
    return true;
}
}  // namespace ZelvarEngine::Platform
