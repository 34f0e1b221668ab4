/*
 * Turns project paths into a comparable form and decides from it whether they stay inside a root
 * folder. The two Resolve functions make root and candidate canonical first, then leave the
 * decision to IsSameOrInside, which only compares path elements and never looks at the disk. The
 * remaining helpers derive metadata names, relative text and extensions.
 */
#include "Files/AssetPaths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace ZelvarEditor::Core
{
namespace
{
// Resolves links in the part of the path that exists, so a file yet to be created works too. When
// the query fails, only the "." and ".." elements are tidied in the text.
std::filesystem::path Canonical(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : result;
}
}  // namespace

std::filesystem::path MetadataPathOf(const std::filesystem::path& asset)
{
    std::filesystem::path metadata = asset;
    // Appending keeps the asset's own extension: "Rock.png" gives "Rock.png.json", so "Rock.png"
    // and "Rock.jpg" do not share metadata.
    metadata += ".json";
    return metadata;
}

bool IsMetadataFile(const std::filesystem::path& path)
{
    return LowerExtension(path) == ".json";
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, const std::string& path)
{
    // System calls end a path at the first NUL, so the file opened could differ from the path
    // checked here.
    if (path.find('\0') != std::string::npos)
    {
        return std::nullopt;
    }
    const std::filesystem::path canonicalRoot = Canonical(std::filesystem::absolute(root));
    const std::filesystem::path given(path);
    const std::filesystem::path candidate = Canonical(given.is_absolute() ? given : canonicalRoot / given);
    if (!IsSameOrInside(candidate, canonicalRoot))
    {
        return std::nullopt;
    }
    return candidate;
}

std::optional<std::filesystem::path> ResolveEntryInside(const std::filesystem::path& root,
                                                        const std::string& path)
{
    if (path.find('\0') != std::string::npos)
    {
        return std::nullopt;
    }
    const std::filesystem::path canonicalRoot = Canonical(std::filesystem::absolute(root));
    const std::filesystem::path given(path);
    std::filesystem::path entry = (given.is_absolute() ? given : canonicalRoot / given).lexically_normal();
    if (!entry.has_filename())
    {
        entry = entry.parent_path();  // "Textures/" names the folder "Textures"
    }
    // Only the parent has its links resolved; resolving the whole path would replace a link in the
    // last element by its target.
    const std::filesystem::path candidate = Canonical(entry.parent_path()) / entry.filename();
    if (!IsSameOrInside(candidate, canonicalRoot))
    {
        return std::nullopt;
    }
    return candidate;
}

bool IsMetadataOfAnAsset(const std::filesystem::path& path)
{
    if (!IsMetadataFile(path))
    {
        return false;
    }
    std::filesystem::path asset = path;
    // Drops the last extension only: "Rock.png.json" becomes "Rock.png".
    asset.replace_extension();
    std::error_code error;
    // The link itself is queried, so an asset that is a dangling link still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(asset, error));
}

bool IsSameOrInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // Works on whole elements, not on text prefixes: "/a/Rocks" relative to "/a/Rock" is
    // "../Rocks" and so lies outside. The result is empty when no relative path exists, as between
    // an absolute and a relative one.
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

bool RebasePath(std::filesystem::path& path, const std::filesystem::path& from,
                const std::filesystem::path& to)
{
    if (!IsSameOrInside(path, from))
    {
        return false;
    }
    const std::filesystem::path relative = path.lexically_relative(from);
    // For `from` itself the relative path is ".", which would otherwise be appended to `to` as an
    // extra element.
    path = relative == "." ? to : to / relative;
    return true;
}

std::string RelativeText(const std::filesystem::path& root, const std::filesystem::path& path)
{
    return path.lexically_relative(root).generic_string();
}

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // std::tolower is undefined for negative values, which a plain char may hold for non-ASCII
    // bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
}  // namespace ZelvarEditor::Core
