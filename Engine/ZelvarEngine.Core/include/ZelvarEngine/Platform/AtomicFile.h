// Replacing a file so that readers (and a crash at any moment) see the old or the new content,
// never a part of it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ZelvarEngine::Platform
{
// Writes `content` to a new hidden file with a unique name beside `path` (created exclusively,
// never through a link), flushes it to disk and renames it over `path`. A link at `path` is
// replaced, not followed. False with `error` set when anything fails; `path` is then unchanged
// and the temporary file is gone.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string& error);
// True for the temporary files WriteFileAtomically makes: what is left of a save the process
// did not finish. They are never assets and may be removed.
bool IsInterruptedSaveFile(const std::filesystem::path& path);
}  // namespace ZelvarEngine::Platform
