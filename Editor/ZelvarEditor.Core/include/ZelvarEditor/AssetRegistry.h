// The project's assets: scans the Assets folder, keeps every asset's UUID in the ".json"
// metadata file beside it, loads textures, model meshes and materials, and moves, renames
// and deletes files together with their metadata.
#pragma once

#include <ZelvarEditor/CallbackList.h>

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Assets/Texture2D.h>
#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/GPUDeviceManager.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
class EngineShaderRegistry;

template <typename T>
struct AssetEntry
{
    ZelvarEngine::Guid uuid;
    std::string name;
    std::shared_ptr<T> object;
};
using TextureEntry = AssetEntry<ZelvarEngine::Texture2D>;
using MeshEntry = AssetEntry<ZelvarEngine::Mesh>;
using MaterialEntry = AssetEntry<ZelvarEngine::Rendering::Material>;

class AssetRegistry
{
public:
    using MaterialChangedCallback =
        std::function<void(std::shared_ptr<ZelvarEngine::Rendering::Material> material)>;
    using MaterialReplacedCallback =
        std::function<void(const std::shared_ptr<ZelvarEngine::Rendering::Material>& previous,
                           const std::shared_ptr<ZelvarEngine::Rendering::Material>& replacement)>;
    using PathMovedCallback =
        std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
    using PathCallback = std::function<void(const std::filesystem::path& path)>;

    // `projectPath` holds the "Assets" folder. `shaders` gives materials their programs and
    // `device` creates materials and uploads meshes and textures; both may be null, then
    // assets load on the CPU only and materials have no program.
    AssetRegistry(std::filesystem::path projectPath, std::shared_ptr<EngineShaderRegistry> shaders,
                  ZelvarEngine::Rendering::GPUDeviceManager* device);
    ~AssetRegistry();
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    // Scans the Assets folder: writes missing metadata, then loads textures, models and
    // materials. Bad files are logged and skipped. Replaces whatever was loaded before.
    void LoadAssets();

    const std::filesystem::path& GetAssetsPath() const { return m_assetsPath; }

    // Copies the file at `sourcePath` into `destinationFolder` (absolute, or relative to the
    // Assets folder) with fresh metadata and loads it. A taken name gets a "_<n>" suffix.
    bool ImportExternalFile(const std::string& sourcePath, const std::string& destinationFolder);
    // True while an import runs. A caller may handle its events meanwhile (the import waits for
    // its worker thread through the large-stack wait hook); imports, file operations and model
    // re-imports started then are refused with an error in the log.
    bool IsImporting() const { return m_importing; }
    // Creates "New Folder" (or "New Folder <n>" when taken) in `parentFolder`, relative to the
    // Assets folder ("." for Assets itself).
    bool CreateFolder(const std::string& parentFolder);

    std::shared_ptr<ZelvarEngine::Texture2D> GetTexture(const ZelvarEngine::Guid& uuid) const;
    std::shared_ptr<ZelvarEngine::Mesh> GetMesh(const ZelvarEngine::Guid& uuid) const;
    std::shared_ptr<ZelvarEngine::Rendering::Material> GetMaterial(const ZelvarEngine::Guid& uuid) const;

    // Listings in a stable order: by file path, a model's meshes in model order, then assets
    // added while the editor runs.
    std::vector<TextureEntry> GetAllTextureEntries() const;
    std::vector<MeshEntry> GetAllMeshEntries() const;
    std::vector<MaterialEntry> GetAllMaterialEntries() const;

    std::optional<TextureEntry> GetTextureEntry(
        const std::shared_ptr<ZelvarEngine::Texture2D>& texture) const;
    std::optional<MeshEntry> GetMeshEntry(const std::shared_ptr<ZelvarEngine::Mesh>& mesh) const;
    std::optional<MaterialEntry> GetMaterialEntry(
        const std::shared_ptr<ZelvarEngine::Rendering::Material>& material) const;
    // The meshes of the model file at `path` (absolute or relative to Assets) in model order, and
    // the material of the material file at `path`; empty when the file holds no loaded asset.
    std::vector<MeshEntry> GetMeshEntriesOfFile(const std::string& path) const;
    std::optional<MaterialEntry> GetMaterialEntryOfFile(const std::string& path) const;

    // The texture's picture for a tool that shows it (an uploaded texture has handed its pixels
    // to the device): the texture itself while it holds pixels, else its file decoded again, at
    // the size it has now. Null, with `error` set, when neither is possible.
    std::shared_ptr<const ZelvarEngine::Texture2D> DecodeTexturePicture(
        const std::shared_ptr<ZelvarEngine::Texture2D>& texture, std::string& error) const;

    // Registers a material made by the editor (its file and metadata are written by the caller).
    void AddMaterial(const ZelvarEngine::Guid& uuid, const std::string& name,
                     std::shared_ptr<ZelvarEngine::Rendering::Material> material);
    // What to draw for a material without a usable program: the preview program with a white
    // colour, or a material without program when no renderer is loaded.
    std::shared_ptr<ZelvarEngine::Rendering::Material> GetFallbackMaterial();

    // Called whenever a registered material changes; may run on any thread.
    uint64_t RegisterMaterialChangedCallback(MaterialChangedCallback callback);
    void UnregisterMaterialChangedCallback(uint64_t id);
    // Announces a change of `material` to the material-changed callbacks.
    void NotifyMaterialChanged(const std::shared_ptr<ZelvarEngine::Rendering::Material>& material);
    // Called on the caller's thread of ProcessChanges when a material object is replaced, so that
    // whoever holds the previous one can take the replacement.
    uint64_t RegisterMaterialReplacedCallback(MaterialReplacedCallback callback);
    void UnregisterMaterialReplacedCallback(uint64_t id);
    // Reads the material file at `path` (absolute or relative to Assets) again into its
    // registered material, in place, and announces the change.
    bool ReloadMaterial(const std::string& path);
    // Writes the values and textures of `content` (a material file's content, e.g. from a recovery
    // copy) into the registered material of the file `path`, in place, and announces the change.
    // False, logged, when `path` is no loaded material or `content` no material.
    bool ApplyMaterialContent(const std::string& path, const ZelvarEngine::SerializationStream& content);
    // Imports the model at `path` (absolute or relative to Assets) again with the settings of
    // its metadata, replacing the data of its registered meshes in place. The import counts as
    // running meanwhile (IsImporting), since its caller may handle events while it waits.
    bool ReimportModel(const std::string& path);
    // Brings loaded assets in step with the disk: textures, models (with their import settings)
    // and materials whose files changed are loaded again in place. Materials of the shaders in
    // `recompiledShaders` take the new program: in place when it offers the same values and
    // textures, otherwise (another layout, or a material that had no program) as a new material
    // object under the same entry, with the file's values and those edited since that still fit;
    // such a replacement is announced to the material-replaced callbacks first. Every material
    // that changed is announced. Files written less than `settle` ago are left for a later call
    // (another program may still be writing them); returns true when some were.
    bool ProcessChanges(const std::vector<ZelvarEngine::Guid>& recompiledShaders,
                        std::chrono::milliseconds settle = {});
    // The editor itself wrote the loaded asset file at `path` (absolute or relative to Assets):
    // what it holds is what is loaded, so the write is not read back as a change (and an edit
    // made after it is not overwritten by a reload). Files that are not loaded assets are ignored.
    void NoteOwnSave(const std::string& path);

    // Called after a loaded asset's file was read again (a texture or material reloaded, a model
    // re-imported), with its absolute path.
    uint64_t RegisterAssetReloadedCallback(PathCallback callback);
    void UnregisterAssetReloadedCallback(uint64_t id);
    // Called after a file or folder was deleted, by the editor or (noticed when changes are
    // processed) by another program, with its absolute path.
    uint64_t RegisterPathRemovedCallback(PathCallback callback);
    void UnregisterPathRemovedCallback(uint64_t id);

    // Called after a file or folder was moved or renamed, with both absolute paths.
    uint64_t RegisterPathMovedCallback(PathMovedCallback callback);
    void UnregisterPathMovedCallback(uint64_t id);

    // Forgets every asset and callback; objects still held elsewhere stay valid.
    void Clear();

    // File operations used by the free functions below; paths are absolute or relative to
    // the Assets folder, and never leave it.
    bool MovePath(const std::string& sourcePath, const std::string& destinationFolder);
    bool RenamePath(const std::string& path, const std::string& newName);
    bool DeletePath(const std::string& path);

private:
    // Renames `source` to `target` with its metadata and tells the records and observers;
    // `what` starts the error message.
    bool Relocate(const std::filesystem::path& source, const std::filesystem::path& target,
                  const std::string& what);
    // Writes `content` (or, when null, the file's content read anew) into the material of `path`.
    bool ApplyMaterial(const std::string& path, const ZelvarEngine::SerializationStream* content);
    // Logs `what` followed by the reason and returns true while an import runs.
    bool RefuseWhileImporting(const std::string& what) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::filesystem::path m_assetsPath;
    bool m_importing = false;
    CallbackList<std::shared_ptr<ZelvarEngine::Rendering::Material>> m_materialChanged;
    CallbackList<const std::shared_ptr<ZelvarEngine::Rendering::Material>&,
                 const std::shared_ptr<ZelvarEngine::Rendering::Material>&>
        m_materialReplaced;
    CallbackList<const std::filesystem::path&, const std::filesystem::path&> m_pathMoved;
    CallbackList<const std::filesystem::path&> m_assetReloaded;
    CallbackList<const std::filesystem::path&> m_pathRemoved;
};

// Moves the file or folder at `sourcePath` into `destinationFolder` with its metadata.
// Refuses to overwrite and to touch anything outside the Assets folder.
bool AssetRegistry_MovePath(AssetRegistry& registry, const std::string& sourcePath,
                            const std::string& destinationFolder);
// Renames the file or folder at `path` to `newName` followed by the old extension, with its
// metadata. `newName` must be a plain name (no separators, not "." or "..").
bool AssetRegistry_RenamePath(AssetRegistry& registry, const std::string& path, const std::string& newName);
// Deletes the file (with its metadata) or the folder with all its contents at `path`.
bool AssetRegistry_DeletePath(AssetRegistry& registry, const std::string& path);
}  // namespace ZelvarEditor::Core
