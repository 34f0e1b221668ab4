// Notices files (and their ".json" metadata) that changed on disk since they were last seen.
#pragma once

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
    void Forget(const std::filesystem::path& file);
    // The tracked files whose file or metadata changed (or vanished) since they were last seen,
    // in path order; each is remembered as it is now.
    std::vector<std::filesystem::path> TakeChanged();

private:
    struct Stamp
    {
        std::filesystem::file_time_type file;
        std::filesystem::file_time_type metadata;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& file);

    std::map<std::filesystem::path, Stamp> m_stamps;
};
}  // namespace ZelvarEditor::Core
