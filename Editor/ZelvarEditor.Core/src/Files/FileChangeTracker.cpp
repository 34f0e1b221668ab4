#include "Files/FileChangeTracker.h"

#include "Files/AssetPaths.h"

#include <algorithm>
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

bool FileChangeTracker::Stamp::IsYoungerThan(std::chrono::milliseconds settle) const
{
    if (settle <= std::chrono::milliseconds::zero())
    {
        return false;
    }
    const auto age = std::filesystem::file_time_type::clock::now() - std::max(file, metadata);
    // A time in the future (another machine's clock) never settles by waiting: it counts as settled.
    return age >= std::filesystem::file_time_type::duration::zero() && age < settle;
}

void FileChangeTracker::Track(const std::filesystem::path& file)
{
    m_stamps[file] = StampOf(file);
}

void FileChangeTracker::Refresh(const std::filesystem::path& file)
{
    if (const auto tracked = m_stamps.find(file); tracked != m_stamps.end())
    {
        tracked->second = StampOf(file);
    }
}

void FileChangeTracker::Forget(const std::filesystem::path& path)
{
    std::erase_if(m_stamps, [&](const auto& tracked) { return IsSameOrInside(tracked.first, path); });
}

void FileChangeTracker::Rebase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::vector<std::filesystem::path> moved;
    for (const auto& [file, stamp] : m_stamps)
    {
        if (IsSameOrInside(file, from))
        {
            moved.push_back(file);
        }
    }
    for (std::filesystem::path file : moved)
    {
        m_stamps.erase(file);
        RebasePath(file, from, to);
        Track(file);
    }
}

std::vector<std::filesystem::path> FileChangeTracker::TakeChanged(std::chrono::milliseconds settle,
                                                                  bool* unsettled)
{
    std::vector<std::filesystem::path> changed;
    for (auto& [file, stamp] : m_stamps)
    {
        const Stamp now = StampOf(file);
        if (now == stamp)
        {
            continue;
        }
        if (now.IsYoungerThan(settle))
        {
            if (unsettled != nullptr)
            {
                *unsettled = true;
            }
            continue;
        }
        stamp = now;
        changed.push_back(file);
    }
    return changed;
}
}  // namespace ZelvarEditor::Core
