/*
 * Starts programs with posix_spawnp and collects their end with waitpid. RunProcess sends the
 * output to temporary files, blocks until the program ends and only then reads them back.
 * BackgroundProcess returns at once and keeps the process id: a positive m_pid means a child that
 * has not been reaped yet, and Running and EndBy set it to zero once they have waited for it.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace ZelvarTestSupport
{
namespace
{
// This process's environment with `extra` added; an extra entry replaces one of the same name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string current(*entry);
        const std::string name = current.substr(0, current.find('='));
        bool replaced = false;
        for (const std::string& assignment : extra)
        {
            // Whole names are compared: an extra "LANG=C" drops an inherited "LANG=de_DE" but
            // keeps "LANGUAGE=de".
            replaced = replaced || assignment.substr(0, assignment.find('=')) == name;
        }
        if (!replaced)
        {
            merged.push_back(current);
        }
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into `strings`, so that vector must outlive the result and stay unchanged
// until the spawn call is done. The closing null marks the end of the list for argv and envp.
std::vector<char*> NullTerminated(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
    {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A fresh file for one captured stream; removed when the run is over.
class CaptureFile
{
public:
    CaptureFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelvar-capture-XXXXXX").string();
        // mkstemp creates the file and writes its final name over the X's in `pattern`. Only the
        // name is needed, as the child opens the file by path; on failure m_path stays empty.
        const int descriptor = mkstemp(pattern.data());
        if (descriptor >= 0)
        {
            close(descriptor);
            m_path = pattern;
        }
    }
    ~CaptureFile()
    {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::filesystem::remove(m_path, ignored);
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Read() const
    {
        std::ifstream file(m_path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_path;
};
}  // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options)
{
    const CaptureFile out;
    const CaptureFile err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // No O_CREAT is needed because CaptureFile has already created the file, so the mode of 0 has
    // no effect.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    if (options.mergeErrorIntoOutput)
    {
        // Actions run in the order they were added, so standard output is already the file here.
        // The duplicate shares its file offset, which lets the two streams interleave instead of
        // overwriting each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    else
    {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    }

    // By convention the first argument is the program itself; posix_spawnp below also takes its
    // name from there.
    std::vector<std::string> argumentStrings{program.string()};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    const std::vector<char*> argv = NullTerminated(argumentStrings);
    const std::vector<char*> envp = NullTerminated(environment);

    ProcessResult result;
    pid_t pid = 0;
    // posix_spawnp searches PATH only for names without a slash.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
    {
        int status = 0;
        // A program ended by a signal fails WIFEXITED and keeps the exit code of -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        {
            result.exitCode = WEXITSTATUS(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = out.Read();
    result.err = options.mergeErrorIntoOutput ? std::string() : err.Read();
    return result;
}

BackgroundProcess::BackgroundProcess(const std::filesystem::path& program,
                                     const std::vector<std::string>& arguments, const ProcessOptions& options)
{
    std::vector<std::string> argumentStrings{program.string()};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    const std::vector<char*> argv = NullTerminated(argumentStrings);
    const std::vector<char*> envp = NullTerminated(environment);
    pid_t pid = 0;
    // Without file actions the child inherits this process's streams. If the start fails, m_pid
    // stays 0 and Started returns false.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0)
    {
        m_pid = pid;
    }
}

BackgroundProcess::~BackgroundProcess()
{
    if (Running())
    {
        EndBy(SIGKILL);
    }
}

bool BackgroundProcess::Running()
{
    if (m_pid <= 0)
    {
        return false;
    }
    int status = 0;
    // With WNOHANG, 0 means the child exists but has not changed state, so it still runs.
    if (waitpid(m_pid, &status, WNOHANG) == 0)
    {
        return true;
    }
    // The id is given up once the child is reaped, since the system may reuse it. From here on
    // Started returns false as well.
    m_pid = 0;
    return false;
}

bool BackgroundProcess::EndBy(int signal)
{
    // The check of m_pid comes first because kill with an id of 0 would signal this process's
    // whole group.
    if (m_pid <= 0 || kill(m_pid, signal) != 0)
    {
        return false;
    }
    int status = 0;
    // Blocks until the program ends, however long it takes to act on the signal.
    const bool ended = waitpid(m_pid, &status, 0) == m_pid;
    m_pid = 0;
    // A program that catches SIGTERM and exits with code 0 has ended, but not by the signal, so
    // the result is false.
    return ended && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}
}  // namespace ZelvarTestSupport
