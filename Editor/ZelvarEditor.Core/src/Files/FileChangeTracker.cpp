/*
 * Detects changes by polling: it keeps a stamp for each tracked file and compares it with a fresh
 * one on request. A stamp covers the file and its metadata, so an edit to either reports the file.
 * Callers that write a tracked file themselves use Refresh afterwards, or TakeChanged will report
 * their own write.
 */
#include "Files/FileChangeTracker.h"

#include "Files/AssetPaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace ZelvarEditor::Core
{
FileChangeTracker::Version FileChangeTracker::VersionOf(const std::filesystem::path& file)
{
    // A missing file reads as the minimum time, so a file that vanishes or appears is a change.
    struct stat status = {};
    // stat follows links, so a linked file is judged by its target.
    if (::stat(file.c_str(), &status) != 0)
    {
        return {};
    }
    // The time from the same query, as the file clock counts it.
    const std::chrono::sys_time<std::chrono::nanoseconds> written{
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)};
    return {std::chrono::file_clock::from_sys(written), static_cast<std::uintmax_t>(status.st_size),
            static_cast<std::uintmax_t>(status.st_ino)};
}

FileChangeTracker::Stamp FileChangeTracker::StampOf(const std::filesystem::path& file)
{
    return {VersionOf(file), VersionOf(MetadataPathOf(file))};
}

// With a settle of 500 ms, a write 200 ms ago is too young and one 700 ms ago is not. A settle of
// zero or less turns the waiting off.
bool FileChangeTracker::Stamp::IsYoungerThan(std::chrono::milliseconds settle) const
{
    if (settle <= std::chrono::milliseconds::zero())
    {
        return false;
    }
    const auto age = std::filesystem::file_time_type::clock::now() - std::max(file.time, metadata.time);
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
    // The paths are collected first because Track inserts into the map and erase removes from it,
    // which must not happen while the loop walks it.
    std::vector<std::filesystem::path> moved;
    for (const auto& [file, stamp] : m_stamps)
    {
        if (IsSameOrInside(file, from))
        {
            moved.push_back(file);
        }
    }
    // Taken by value, since RebasePath rewrites it after the old key has been erased.
    for (std::filesystem::path file : moved)
    {
        m_stamps.erase(file);
        RebasePath(file, from, to);
        // The stamp is taken afresh at the new place, so the move itself is not reported as a
        // change.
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
            // The old stamp stays, so the next call finds the difference again.
            if (unsettled != nullptr)
            {
                *unsettled = true;
            }
            continue;
        }
        // Storing the new stamp makes each change report once.
        stamp = now;
        changed.push_back(file);
    }
    return changed;
}
}  // namespace ZelvarEditor::Core
