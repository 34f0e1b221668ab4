// Replacing a file so that readers (and a crash at any moment) see the old or the new content,
// never a part of it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ZelvarEngine::Platform
{
// The extended attribute ("1") that marks a temporary file as a save's own. Where the file system
// keeps no such attributes, leftovers simply stay.
inline constexpr const char* kInterruptedSaveMarker = "user.zelvar.interrupted-save";

// Writes `content` to a new hidden file with a unique name beside `path` (created exclusively,
// never through a link), flushes it to disk and renames it over `path`. A link at `path` is
// replaced, not followed. False with `error` set when anything fails; `path` is then unchanged
// and the temporary file is gone.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string& error);
// True for the temporary files WriteFileAtomically makes, recognised by their name and by the
// marker attribute the save gives them: what is left of a save the process did not finish. They
// are never assets and may be removed. A file of such a name without the marker (a user's own)
// is not one.
bool IsInterruptedSaveFile(const std::filesystem::path& path);
}  // namespace ZelvarEngine::Platform
