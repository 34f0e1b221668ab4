#include "Files/FileChangeTracker.h"

#include "Files/AssetPaths.h"

#include <system_error>

namespace ZelvarEditor::Core
{
FileChangeTracker::Stamp FileChangeTracker::StampOf(const std::filesystem::path& file)
{
    std::error_code error;
    const auto fileTime = std::filesystem::last_write_time(file, error);
    const auto metadataTime = std::filesystem::last_write_time(MetadataPathOf(file), error);
    // A missing file reads as the minimum time, so a file that vanishes or appears is a change.
    return {std::filesystem::exists(file, error) ? fileTime : std::filesystem::file_time_type::min(),
            std::filesystem::exists(MetadataPathOf(file), error) ? metadataTime
                                                                 : std::filesystem::file_time_type::min()};
}

void FileChangeTracker::Track(const std::filesystem::path& file)
{
    m_stamps[file] = StampOf(file);
}

void FileChangeTracker::Forget(const std::filesystem::path& file)
{
    m_stamps.erase(file);
}

std::vector<std::filesystem::path> FileChangeTracker::TakeChanged()
{
    std::vector<std::filesystem::path> changed;
    for (auto& [file, stamp] : m_stamps)
    {
        const Stamp now = StampOf(file);
        if (!(now == stamp))
        {
            stamp = now;
            changed.push_back(file);
        }
    }
    return changed;
}
}  // namespace ZelvarEditor::Core
