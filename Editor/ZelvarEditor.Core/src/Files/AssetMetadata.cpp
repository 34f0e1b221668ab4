/*
 * Gives an asset a lasting identity by reading the UUID from its metadata file, or by generating
 * one and saving it before it is returned. Metadata that already holds a valid UUID is returned
 * without touching the disk.
 */
#include "Files/AssetMetadata.h"

#include "Files/AssetPaths.h"
#include "Files/FileFormats.h"

#include <ZelvarEditor/GuidGenerator.h>

#include <system_error>

namespace ZelvarEditor::Core
{
std::optional<ZelvarEngine::SerializationStream> ReadOrCreateMetadata(const std::filesystem::path& asset,
                                                                      std::string& error)
{
    const std::filesystem::path path = MetadataPathOf(asset);
    ZelvarEngine::SerializationStream metadata;
    std::error_code exists;
    if (std::filesystem::exists(path, exists))
    {
        if (!metadata.LoadFromFile(path, &error))
        {
            return std::nullopt;
        }
        // A file without a readable version passes this check, whereas version 2 is refused while
        // kMetadataVersion is 1.
        int64_t version = 0;
        if (metadata.GetInt("version", version) && version > kMetadataVersion)
        {
            error = "metadata version " + std::to_string(version) + " is newer than this editor reads (" +
                    std::to_string(kMetadataVersion) + ")";
            return std::nullopt;
        }
        if (metadata.Has("uuid"))
        {
            if (metadata.GetGuid("uuid").is_nil())
            {
                error = "\"uuid\" is not a UUID";
                return std::nullopt;
            }
            return metadata;
        }
    }
    else
    {
        metadata.SetInt("version", kMetadataVersion);
    }
    // Reached for a new file and for an existing one that lacks the key.
    metadata.SetGuid("uuid", GuidGenerator::GenerateGUID());
    // A UUID that could not be saved is not handed out, because the next read would generate a
    // different one.
    if (!metadata.SaveToFile(path, &error))
    {
        return std::nullopt;
    }
    return metadata;
}
}  // namespace ZelvarEditor::Core
