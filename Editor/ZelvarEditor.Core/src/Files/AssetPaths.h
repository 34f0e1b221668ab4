// Path rules shared by everything that touches project files: metadata names, plain names
// and confinement to a root folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ZelvarEditor::Core
{
// The metadata file of an asset: its full file name followed by ".json".
std::filesystem::path MetadataPathOf(const std::filesystem::path& asset);
// True for "*.json" files in any letter case (metadata and other JSON documents).
bool IsMetadataFile(const std::filesystem::path& path);
// `path` (absolute, or relative to `root`) made absolute and canonical, when it is `root` itself
// or lies inside it; nothing when it leaves `root` (through "..", an absolute path or a link).
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   const std::string& path);
// Like ResolveInside, but a link in the last element is kept as the link itself: the path names
// the entry a rename, move or delete acts on, never what a link there points at.
std::optional<std::filesystem::path> ResolveEntryInside(const std::filesystem::path& root,
                                                        const std::string& path);
// True for "<asset>.json" when "<asset>" exists beside it: the metadata that holds the asset's UUID.
bool IsMetadataOfAnAsset(const std::filesystem::path& path);
// True when `path` is `folder` or lies inside it (both absolute and normalised).
bool IsSameOrInside(const std::filesystem::path& path, const std::filesystem::path& folder);
// When `path` is `from` or inside it, rewrites it to the same place under `to` and returns true.
bool RebasePath(std::filesystem::path& path, const std::filesystem::path& from,
                const std::filesystem::path& to);
// `path` relative to `root` with "/" separators, e.g. "Textures/Rock.png".
std::string RelativeText(const std::filesystem::path& root, const std::filesystem::path& path);
// The extension of `path` in lower case, with its dot (".png").
std::string LowerExtension(const std::filesystem::path& path);
}  // namespace ZelvarEditor::Core
