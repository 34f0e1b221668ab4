#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/NameRules.h>

#include "Assets/AssetRegistryImpl.h"
#include "Files/AssetMetadata.h"
#include "Files/AssetPaths.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <system_error>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

namespace
{
constexpr const char* kMetadataTravelsWithItsAsset =
    "it is the metadata of an asset and only moves, renames or goes together with its asset.";

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Renames a file or folder together with the metadata beside it; on failure nothing has moved.
bool RenameWithMetadata(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& reason)
{
    if (Exists(to) || Exists(MetadataPathOf(to)))
    {
        reason = to.string() + " exists already";
        return false;
    }
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error)
    {
        reason = error.message();
        return false;
    }
    if (Exists(MetadataPathOf(from)))
    {
        std::filesystem::rename(MetadataPathOf(from), MetadataPathOf(to), error);
        if (error)
        {
            reason = "cannot move its metadata: " + error.message();
            std::error_code undo;
            std::filesystem::rename(to, from, undo);
            return false;
        }
    }
    return true;
}

// The first of `stem + extension`, `stem_1 + extension`, ... that names nothing in `folder`.
std::filesystem::path FreePath(const std::filesystem::path& folder, const std::string& stem,
                               const std::string& extension, const std::string& separator)
{
    std::filesystem::path candidate = folder / (stem + extension);
    for (int n = 1; Exists(candidate) || Exists(MetadataPathOf(candidate)); ++n)
    {
        candidate = folder / (stem + separator + std::to_string(n) + extension);
    }
    return candidate;
}
}  // namespace

bool AssetRegistry::Relocate(const std::filesystem::path& source, const std::filesystem::path& target,
                             const std::string& what)
{
    if (target == source)
    {
        return true;
    }
    std::string reason;
    if (!RenameWithMetadata(source, target, reason))
    {
        Logger::LogError(what + reason + ".");
        return false;
    }
    m_impl->Rebase(source, target);
    m_pathMoved.Invoke(source, target);
    return true;
}

bool AssetRegistry::MovePath(const std::string& sourcePath, const std::string& destinationFolder)
{
    const auto source = ResolveEntryInside(m_assetsPath, sourcePath);
    const auto folder = ResolveInside(m_assetsPath, destinationFolder);
    const std::string what = "Cannot move " + sourcePath + " to " + destinationFolder + ": ";
    if (RefuseWhileImporting(what))
    {
        return false;
    }
    if (!source || !folder)
    {
        Logger::LogError(what + "both must lie inside the project's Assets folder.");
        return false;
    }
    std::error_code error;
    if (*source == ResolveInside(m_assetsPath, ".") || !Exists(*source))
    {
        Logger::LogError(what + "there is no such file or folder.");
        return false;
    }
    if (IsMetadataOfAnAsset(*source))
    {
        Logger::LogError(what + kMetadataTravelsWithItsAsset);
        return false;
    }
    if (!std::filesystem::is_directory(*folder, error))
    {
        Logger::LogError(what + "the destination is not a folder.");
        return false;
    }
    if (IsSameOrInside(*folder, *source))
    {
        Logger::LogError(what + "a folder cannot move into itself.");
        return false;
    }
    const std::filesystem::path target = *folder / source->filename();
    return Relocate(*source, target, what);
}

bool AssetRegistry::RenamePath(const std::string& path, const std::string& newName)
{
    const auto source = ResolveEntryInside(m_assetsPath, path);
    const std::string what = "Cannot rename " + path + " to \"" + newName + "\": ";
    if (RefuseWhileImporting(what))
    {
        return false;
    }
    if (!source || *source == ResolveInside(m_assetsPath, ".") || !Exists(*source))
    {
        Logger::LogError(what + "there is no such file or folder in the project's Assets folder.");
        return false;
    }
    if (IsMetadataOfAnAsset(*source))
    {
        Logger::LogError(what + kMetadataTravelsWithItsAsset);
        return false;
    }
    std::error_code error;
    // Files keep their extension; folders take the name as it is. A link is renamed as a file.
    const std::string extension =
        std::filesystem::is_directory(std::filesystem::symlink_status(*source, error))
            ? ""
            : source->extension().string();
    if (const std::string refusal = NameRefusal(newName, extension); !refusal.empty())
    {
        Logger::LogError(what + refusal + ".");
        return false;
    }
    const std::filesystem::path target = source->parent_path() / (newName + extension);
    return Relocate(*source, target, what);
}

bool AssetRegistry::DeletePath(const std::string& path)
{
    const auto target = ResolveEntryInside(m_assetsPath, path);
    if (RefuseWhileImporting("Cannot delete " + path + ": "))
    {
        return false;
    }
    if (!target || *target == ResolveInside(m_assetsPath, ".") || !Exists(*target))
    {
        Logger::LogError("Cannot delete " + path +
                         ": there is no such file or folder in the project's Assets folder.");
        return false;
    }
    if (IsMetadataOfAnAsset(*target))
    {
        Logger::LogError("Cannot delete " + path + ": " + kMetadataTravelsWithItsAsset);
        return false;
    }
    std::error_code error;
    const bool folder = std::filesystem::is_directory(std::filesystem::symlink_status(*target, error));
    // A folder where the metadata file belongs is not removed with the asset: refuse before
    // deleting anything, so that the asset does not go without its metadata.
    if (!folder &&
        std::filesystem::is_directory(std::filesystem::symlink_status(MetadataPathOf(*target), error)))
    {
        Logger::LogError("Cannot delete " + path + ": its metadata name " + MetadataPathOf(*target).string() +
                         " is a folder.");
        return false;
    }
    if (folder)
    {
        std::filesystem::remove_all(*target, error);
    }
    else
    {
        std::filesystem::remove(*target, error);
        if (!error)
        {
            std::filesystem::remove(MetadataPathOf(*target), error);
        }
    }
    if (error)
    {
        Logger::LogError("Failed to delete " + target->string() + ": " + error.message());
        return false;
    }
    m_impl->Forget(*target);
    m_pathRemoved.Invoke(*target);
    return true;
}

bool AssetRegistry::ImportExternalFile(const std::string& sourcePath, const std::string& destinationFolder)
{
    const std::filesystem::path source(sourcePath);
    const auto folder = ResolveInside(m_assetsPath, destinationFolder);
    const std::string what = "Cannot import " + sourcePath + ": ";
    if (RefuseWhileImporting(what))
    {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error))
    {
        Logger::LogError(what + "only existing files can be imported.");
        return false;
    }
    if (IsMetadataFile(source))
    {
        Logger::LogError(what + "\".json\" files are reserved for asset metadata.");
        return false;
    }
    if (!folder || !std::filesystem::is_directory(*folder, error))
    {
        Logger::LogError(what + "the destination " + destinationFolder +
                         " is not a folder inside the project's Assets folder.");
        return false;
    }
    const std::filesystem::path target =
        FreePath(*folder, source.stem().string(), source.extension().string(), "_");
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, error);
    if (error)
    {
        Logger::LogError(what + "copying to " + target.string() + " failed: " + error.message());
        return false;
    }
    std::string metadataError;
    if (Impl::GetsMetadata(target) && !ReadOrCreateMetadata(target, metadataError))
    {
        // A copy without its metadata would be an asset with no identity: it goes again.
        std::filesystem::remove(target, error);
        Logger::LogError(what +
                         "its metadata could not be written, so the copy was removed: " + metadataError);
        return false;
    }
    Logger::Log("Imported " + sourcePath + " as " + target.string());
    // Loading a model waits for the importer's worker thread, and the caller may handle its
    // events meanwhile: nothing else may change the assets until the import is done.
    const ScopedFlag importing(m_importing);
    return m_impl->LoadFile(target);
}

bool AssetRegistry::CreateFolder(const std::string& parentFolder)
{
    const auto parent = ResolveInside(m_assetsPath, parentFolder);
    if (RefuseWhileImporting("Cannot create a folder in " + parentFolder + ": "))
    {
        return false;
    }
    std::error_code error;
    if (!parent || !std::filesystem::is_directory(*parent, error))
    {
        Logger::LogError("Cannot create a folder in " + parentFolder +
                         ": it is not a folder inside the project's Assets folder.");
        return false;
    }
    const std::filesystem::path folder = FreePath(*parent, "New Folder", "", " ");
    if (!std::filesystem::create_directory(folder, error))
    {
        Logger::LogError("Failed to create folder " + folder.string() + ": " + error.message());
        return false;
    }
    return true;
}

bool AssetRegistry::RefuseWhileImporting(const std::string& what) const
{
    if (m_importing)
    {
        Logger::LogError(what + "an import is running; try again when it has finished.");
    }
    return m_importing;
}

bool AssetRegistry_MovePath(AssetRegistry& registry, const std::string& sourcePath,
                            const std::string& destinationFolder)
{
    return registry.MovePath(sourcePath, destinationFolder);
}

bool AssetRegistry_RenamePath(AssetRegistry& registry, const std::string& path, const std::string& newName)
{
    return registry.RenamePath(path, newName);
}

bool AssetRegistry_DeletePath(AssetRegistry& registry, const std::string& path)
{
    return registry.DeletePath(path);
}
}  // namespace ZelvarEditor::Core
