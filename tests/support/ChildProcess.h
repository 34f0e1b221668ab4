// Runs another program of the build (or one found on PATH) to completion and captures what it
// printed. For tests and benchmarks that check or time command-line programs.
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
}  // namespace ZelvarTestSupport
