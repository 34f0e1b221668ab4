// Notices files (and their ".json" metadata) that changed on disk since they were last seen.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace ZelvarEditor::Core
{
class FileChangeTracker
{
public:
    // Remembers how `file` and its metadata look now.
    void Track(const std::filesystem::path& file);
    // Remembers how a tracked `file` looks now, so that its last write is no change; an untracked
    // file stays untracked.
    void Refresh(const std::filesystem::path& file);
    // Forgets `path` and every tracked file inside it.
    void Forget(const std::filesystem::path& path);
    // Tracked files at or inside `from` are now at the same places under `to`.
    void Rebase(const std::filesystem::path& from, const std::filesystem::path& to);
    // The tracked files whose file or metadata changed (or vanished) since they were last seen,
    // in path order; each is remembered as it is now. A file written less than `settle` ago may
    // still be half-written by another program: it is left for a later call, and `unsettled`
    // (when given) is set.
    std::vector<std::filesystem::path> TakeChanged(std::chrono::milliseconds settle = {},
                                                   bool* unsettled = nullptr);

private:
    // How one file looks on disk. The time alone misses a second write within the file system's
    // clock tick (a save right after an import), so the size and the file's identity count too:
    // a save through a temporary file and a rename is a new file.
    struct Version
    {
        std::filesystem::file_time_type time = std::filesystem::file_time_type::min();
        std::uintmax_t size = 0;
        std::uintmax_t identity = 0;
        bool operator==(const Version&) const = default;
    };
    static Version VersionOf(const std::filesystem::path& file);

    struct Stamp
    {
        Version file;
        Version metadata;
        bool operator==(const Stamp&) const = default;
        // True when the newer of the two was written less than `settle` ago.
        bool IsYoungerThan(std::chrono::milliseconds settle) const;
    };
    static Stamp StampOf(const std::filesystem::path& file);

    std::map<std::filesystem::path, Stamp> m_stamps;
};
}  // namespace ZelvarEditor::Core
