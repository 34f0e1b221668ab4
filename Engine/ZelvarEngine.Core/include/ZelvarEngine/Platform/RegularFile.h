// Reading a whole file that must be an ordinary file: a FIFO, device or folder given by a
// project or a preference is refused at once instead of blocking the caller.
#pragma once

#include <filesystem>
#include <string>

namespace ZelvarEngine::Platform
{
// The content of the regular file at `path` (links followed). False with `error` set when it
// cannot be opened or read, or is not a regular file; opening never waits for a writer.
bool ReadRegularFile(const std::filesystem::path& path, std::string& content, std::string& error);
}  // namespace ZelvarEngine::Platform
