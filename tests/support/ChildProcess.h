// Runs another program of the build (or one found on PATH) to completion and captures what it
// printed, or in the background until it is ended from outside. For tests and benchmarks that
// check or time command-line programs, and tests of what a crash or a kill leaves behind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ZelvarTestSupport
{
struct ProcessOptions
{
    // "NAME=value" entries added to (or replacing those of) this process's environment.
    std::vector<std::string> environment;
    // Standard error goes to `out` with standard output, interleaved as printed.
    bool mergeErrorIntoOutput = false;
};

struct ProcessResult
{
    int exitCode = -1;  // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

// `program` is a path, or a bare name looked up on PATH.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// A program running in the background; what it prints goes where this process's output goes.
// Killed (SIGKILL) and reaped when the object goes, should it still run.
class BackgroundProcess
{
public:
    BackgroundProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // False once it ended (and was reaped).
    bool Running();
    // Sends `signal` and waits for the end; true when the program ended by that signal.
    bool EndBy(int signal);

private:
    int m_pid = 0;
};
}  // namespace ZelvarTestSupport
