// What the asset registry keeps: one record per loaded asset with the file it came from.
#pragma once

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineShaderRegistry.h>

#include "Assets/TextureLoader.h"
#include "Files/FileChangeTracker.h"
#include "ScopedFlag.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ZelvarEditor::Core
{
template <typename T>
struct AssetRecord
{
    AssetEntry<T> entry;
    std::filesystem::path file;  // the asset's file; for meshes the model file
};

template <typename T>
const AssetRecord<T>* FindRecord(const std::vector<AssetRecord<T>>& records, const ZelvarEngine::Guid& uuid)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const AssetRecord<T>& record)
                                 { return !uuid.is_nil() && record.entry.uuid == uuid; });
    return it != records.end() ? &*it : nullptr;
}

template <typename T>
const AssetRecord<T>* FindRecord(const std::vector<AssetRecord<T>>& records, const std::shared_ptr<T>& object)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const AssetRecord<T>& record)
                                 { return object != nullptr && record.entry.object == object; });
    return it != records.end() ? &*it : nullptr;
}

template <typename T>
std::vector<AssetEntry<T>> EntriesOf(const std::vector<AssetRecord<T>>& records)
{
    std::vector<AssetEntry<T>> entries;
    entries.reserve(records.size());
    for (const AssetRecord<T>& record : records)
    {
        entries.push_back(record.entry);
    }
    return entries;
}

// What a recompiled shader did to its materials.
struct AdoptedProgram
{
    std::vector<std::shared_ptr<ZelvarEngine::Rendering::Material>> changed;
    // Materials that became new objects, each with its replacement.
    std::vector<std::pair<std::shared_ptr<ZelvarEngine::Rendering::Material>,
                          std::shared_ptr<ZelvarEngine::Rendering::Material>>>
        replaced;
};

struct AssetRegistry::Impl
{
    std::filesystem::path assetsPath;
    std::shared_ptr<EngineShaderRegistry> shaders;
    ZelvarEngine::Rendering::GPUDeviceManager* device = nullptr;
    std::shared_ptr<ZelvarEngine::Rendering::MaterialFactory> materialFactory;
    std::shared_ptr<ZelvarEngine::Rendering::Material> fallbackMaterial;
    // Textures with a longer side than the device holds are refused before they are decoded.
    uint32_t maxTextureSide = kDefaultMaxTextureSide;

    std::vector<AssetRecord<ZelvarEngine::Texture2D>> textures;
    std::vector<AssetRecord<ZelvarEngine::Mesh>> meshes;
    std::vector<AssetRecord<ZelvarEngine::Rendering::Material>> materials;
    // Which file claimed each asset UUID (a model's meshes included), to catch copied metadata.
    std::map<ZelvarEngine::Guid, std::filesystem::path> claimedIds;
    // The loaded files, to notice edits made on disk (by the inspectors or other programs).
    FileChangeTracker changes;

    // Records that `file` owns `uuid`; false (logged) when another file owns it already.
    bool Claim(const ZelvarEngine::Guid& uuid, const std::filesystem::path& file);

    // True for the files that are assets and so have metadata: not metadata, shader sources
    // (their metadata is written by their author) or hidden files.
    static bool GetsMetadata(const std::filesystem::path& file);
    // Loads one asset file (texture, model or material) after making sure it has metadata;
    // other files only get their metadata. Problems are logged; false when the file is unusable.
    bool LoadFile(const std::filesystem::path& file);
    bool LoadTextureFile(const std::filesystem::path& file, const ZelvarEngine::Guid& uuid);
    // Reads a loaded texture's file again into its texture object.
    bool ReloadTextureFile(const std::filesystem::path& file);
    bool LoadModelFile(const std::filesystem::path& file, ZelvarEngine::SerializationStream metadata);
    // A model's meshes in model order with their entries of the metadata's "meshes" list.
    struct ImportedModel
    {
        std::vector<std::shared_ptr<ZelvarEngine::Mesh>> meshes;
        std::vector<ZelvarEngine::SerializationStream> entries;
    };
    // Imports the model with the settings of `metadata` (on the importer's worker thread) and
    // records its mesh list in the metadata file; registers nothing. Empty (logged) on failure.
    std::optional<ImportedModel> ImportModelFile(const std::filesystem::path& file,
                                                 ZelvarEngine::SerializationStream metadata) const;
    // Registers the model's meshes under `file`, uploads them and remembers the file as loaded.
    void AddModelMeshes(const std::filesystem::path& file, const ImportedModel& model);
    // Mesh entries of `file` whose UUID belongs to another asset, or repeats one of the file's
    // own, get a new UUID (with a warning) instead of losing their mesh.
    void GiveOwnUuids(const std::filesystem::path& file,
                      std::vector<ZelvarEngine::SerializationStream>& entries) const;
    bool LoadMaterialFile(const std::filesystem::path& file, const ZelvarEngine::Guid& uuid);
    // Gives the materials of `shaderUUID` the shader's current program: in place where it offers
    // the same values and textures, otherwise as a new material under the same record.
    AdoptedProgram AdoptProgram(const ZelvarEngine::Guid& shaderUUID);
    // A new material of `program` for the record, with its file's values and then the values
    // and textures of the record's current material that still fit.
    std::shared_ptr<ZelvarEngine::Rendering::Material> RebuildMaterial(
        const AssetRecord<ZelvarEngine::Rendering::Material>& record,
        const std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram>& program);
    // A material of `program` from the renderer, or one without program when there is none.
    std::shared_ptr<ZelvarEngine::Rendering::Material> MakeMaterial(
        const std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram>& program);
    // Checks a material's version and "shader"; false with `error` when unusable.
    static bool CheckMaterialStream(const ZelvarEngine::SerializationStream& stream, std::string& error);
    // Loads a material file and checks its version and "shader"; false with `error` when unusable.
    bool ReadMaterialStream(const std::filesystem::path& file, ZelvarEngine::SerializationStream& stream,
                            std::string& error) const;
    // Writes the file's values and textures into `material`, logging what does not fit.
    void ApplyMaterialValues(const std::filesystem::path& file,
                             const ZelvarEngine::SerializationStream& stream,
                             ZelvarEngine::Rendering::Material& material) const;

    // Records under `from` now live under `to` (a moved or renamed file or folder).
    void Rebase(const std::filesystem::path& from, const std::filesystem::path& to);
    // Forgets the records of files at or under `path`.
    void Forget(const std::filesystem::path& path);
    void ForgetAll();
    // The file named `fileName` somewhere in the Assets folder whose metadata holds `uuid`; empty if none.
    std::filesystem::path FindFileWithUUID(const std::string& fileName, const ZelvarEngine::Guid& uuid) const;
};
}  // namespace ZelvarEditor::Core
