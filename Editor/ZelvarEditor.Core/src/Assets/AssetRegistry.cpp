/*
 * Keeps the project's loaded textures, meshes and materials as records that pair a shared object
 * with the file it came from, and finds them by UUID, object or path. LoadAssets fills the records
 * from disk. Later ProcessChanges asks the change tracker for edited files and sends each to a
 * reload that writes the new data into the object already loaded, so whoever holds it sees the
 * update. A recompiled shader may instead turn a material into a new object, which has its own
 * callback. Reload callbacks run once the records hold the new data.
 */
#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/Importers/AssimpModel3DImporter.h>
#include <ZelvarEditor/NameRules.h>

#include "Assets/AssetRegistryImpl.h"
#include "Assets/TextureLoader.h"
#include "Files/AssetMetadata.h"
#include "Files/AssetPaths.h"

#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Platform/AtomicFile.h>

#include <algorithm>
#include <system_error>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

// Loads nothing yet; the records stay empty until LoadAssets. If "Assets" does not resolve inside
// the project the plain joined path is kept, so the registry still has a path to name when it
// reports the folder missing.
AssetRegistry::AssetRegistry(std::filesystem::path projectPath, std::shared_ptr<EngineShaderRegistry> shaders,
                             ZelvarEngine::Rendering::GPUDeviceManager* device)
    : m_impl(std::make_unique<Impl>()),
      m_assetsPath(ResolveInside(projectPath, "Assets").value_or(projectPath / "Assets"))
{
    m_impl->assetsPath = m_assetsPath;
    m_impl->shaders = std::move(shaders);
    m_impl->device = device;
    // A registry without a device is allowed: the side limit then stays at kDefaultMaxTextureSide,
    // and the code that uses the device tests it for null first.
    if (device != nullptr)
    {
        m_impl->maxTextureSide = device->GetMaxImageSize();
    }
}

// Defined here because the unique_ptr needs the complete Impl type to delete it.
AssetRegistry::~AssetRegistry() = default;

namespace
{
void RemoveInterruptedSave(const std::filesystem::path& file)
{
    std::error_code error;
    // remove returns false both when the file is already gone and when it cannot be deleted, so
    // neither case is logged or stops the load.
    if (std::filesystem::remove(file, error))
    {
        Logger::LogWarning("Removed " + file.string() + ", the leftover of a save that was interrupted.");
    }
}
}  // namespace

// Can be called again: it starts from empty records and keeps the registered callbacks. A file
// that fails to load does not stop the others.
void AssetRegistry::LoadAssets()
{
    m_impl->ForgetAll();
    std::error_code error;
    if (!std::filesystem::is_directory(m_assetsPath, error))
    {
        Logger::LogError("The project has no Assets folder at " + m_assetsPath.string() + ".");
        return;
    }
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> leftovers;
    // Stepping with increment(error) reports a failure instead of throwing. It also overwrites an
    // error left by the file checks in the body, so one unreadable entry does not end the walk;
    // failing to open or advance does.
    for (auto it = std::filesystem::recursive_directory_iterator(m_assetsPath, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        // is_regular_file follows links, so the separate link test is what keeps a link with such
        // a name from being deleted.
        if (ZelvarEngine::Platform::IsInterruptedSaveFile(it->path()) && it->is_regular_file(error) &&
            !it->is_symlink(error))
        {
            leftovers.push_back(it->path());
        }
        else if (it->is_regular_file(error))
        {
            files.push_back(it->path());
        }
    }
    // A listing that broke off is logged, but the files found up to then are still loaded.
    if (error)
    {
        Logger::LogError("Could not list the Assets folder " + m_assetsPath.string() + ": " +
                         error.message());
    }
    // Deleted only after the walk, because removing entries while the iterator runs could change
    // what it still visits.
    std::for_each(leftovers.begin(), leftovers.end(), RemoveInterruptedSave);
    // Directory order is unspecified. Sorting makes the load order repeatable, and with it which
    // of two files with the same UUID claims it first.
    std::sort(files.begin(), files.end());
    // Materials refer to textures, so they load last.
    const auto isMaterial = [](const std::filesystem::path& file) { return LowerExtension(file) == ".zmat"; };
    // The stable form keeps the sorted order within both groups: a.zmat, b.png, c.zmat becomes
    // b.png, a.zmat, c.zmat.
    std::stable_partition(files.begin(), files.end(), [&](const auto& file) { return !isMaterial(file); });
    for (const std::filesystem::path& file : files)
    {
        m_impl->LoadFile(file);
    }
}

// Null for a nil or unknown UUID; FindRecord never matches a nil one.
std::shared_ptr<ZelvarEngine::Texture2D> AssetRegistry::GetTexture(const ZelvarEngine::Guid& uuid) const
{
    const auto* record = FindRecord(m_impl->textures, uuid);
    return record != nullptr ? record->entry.object : nullptr;
}

std::shared_ptr<ZelvarEngine::Mesh> AssetRegistry::GetMesh(const ZelvarEngine::Guid& uuid) const
{
    const auto* record = FindRecord(m_impl->meshes, uuid);
    return record != nullptr ? record->entry.object : nullptr;
}

std::shared_ptr<ZelvarEngine::Rendering::Material> AssetRegistry::GetMaterial(
    const ZelvarEngine::Guid& uuid) const
{
    const auto* record = FindRecord(m_impl->materials, uuid);
    return record != nullptr ? record->entry.object : nullptr;
}

// The result is a copy, so later loads do not change it. Its entries share ownership of the
// objects, and a mesh entry held this way counts as a user of that mesh in ReimportModel.
std::vector<TextureEntry> AssetRegistry::GetAllTextureEntries() const
{
    return EntriesOf(m_impl->textures);
}

std::vector<MeshEntry> AssetRegistry::GetAllMeshEntries() const
{
    return EntriesOf(m_impl->meshes);
}

std::vector<MaterialEntry> AssetRegistry::GetAllMaterialEntries() const
{
    return EntriesOf(m_impl->materials);
}

// Matches by object identity, not by content: a copy of a registered texture, or null, has no
// entry.
std::optional<TextureEntry> AssetRegistry::GetTextureEntry(
    const std::shared_ptr<ZelvarEngine::Texture2D>& texture) const
{
    const auto* record = FindRecord(m_impl->textures, texture);
    return record != nullptr ? std::optional(record->entry) : std::nullopt;
}

std::optional<MeshEntry> AssetRegistry::GetMeshEntry(const std::shared_ptr<ZelvarEngine::Mesh>& mesh) const
{
    const auto* record = FindRecord(m_impl->meshes, mesh);
    return record != nullptr ? std::optional(record->entry) : std::nullopt;
}

std::optional<MaterialEntry> AssetRegistry::GetMaterialEntry(
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& material) const
{
    const auto* record = FindRecord(m_impl->materials, material);
    return record != nullptr ? std::optional(record->entry) : std::nullopt;
}

namespace
{
// Compares whole paths, so callers pass the path through ResolveInside first. A path that did not
// resolve matches nothing and gives an empty list.
template <typename T>
std::vector<AssetEntry<T>> EntriesOfFile(const std::vector<AssetRecord<T>>& records,
                                         const std::optional<std::filesystem::path>& file)
{
    std::vector<AssetEntry<T>> entries;
    for (const AssetRecord<T>& record : records)
    {
        if (file && record.file == *file)
        {
            entries.push_back(record.entry);
        }
    }
    return entries;
}
}  // namespace

std::vector<MeshEntry> AssetRegistry::GetMeshEntriesOfFile(const std::string& path) const
{
    return EntriesOfFile(m_impl->meshes, ResolveInside(m_assetsPath, path));
}

// A material file has a single material, so the first match is the answer.
std::optional<MaterialEntry> AssetRegistry::GetMaterialEntryOfFile(const std::string& path) const
{
    const auto entries = EntriesOfFile(m_impl->materials, ResolveInside(m_assetsPath, path));
    return entries.empty() ? std::nullopt : std::optional(entries.front());
}

// Gives a texture whose pixels can be read on the CPU. One that still has its pixels is returned
// as it is; otherwise the file is decoded into a separate texture, and the registered object is
// left without pixels.
std::shared_ptr<const ZelvarEngine::Texture2D> AssetRegistry::DecodeTexturePicture(
    const std::shared_ptr<ZelvarEngine::Texture2D>& texture, std::string& error) const
{
    // Both early results share this branch: a null texture returns null with a reason, a readable
    // one returns itself and clears `error`.
    if (texture == nullptr || !texture->GetPixels().empty())
    {
        error = texture == nullptr ? "there is no texture" : "";
        return texture;
    }
    const auto* record = FindRecord(m_impl->textures, texture);
    if (record == nullptr || record->file.empty())
    {
        error = "the texture's pixels are on the device only and it has no file to read them from";
        return nullptr;
    }
    return LoadTexture(record->file, texture->GetName(), m_impl->maxTextureSide, error);
}

// Registers a material under `uuid`, replacing an earlier one with that UUID. Bad arguments are
// logged and leave the records untouched.
void AssetRegistry::AddMaterial(const ZelvarEngine::Guid& uuid, const std::string& name,
                                std::shared_ptr<ZelvarEngine::Rendering::Material> material)
{
    if (uuid.is_nil() || material == nullptr)
    {
        Logger::LogError("Cannot register material \"" + name + "\": it needs a UUID and a material.");
        return;
    }
    if (const std::string refusal = NameRefusal(name, ".zmat"); !refusal.empty())
    {
        Logger::LogError("Cannot register material \"" + name + "\": " + refusal + ".");
        return;
    }
    // Dropped before the new record is added, so that a lookup by UUID cannot return the earlier
    // material.
    std::erase_if(m_impl->materials, [&](const auto& record) { return record.entry.uuid == uuid; });
    // The editor writes the material's file and metadata first; find it so moves and renames follow it.
    const std::filesystem::path file = m_impl->FindFileWithUUID(name + ".zmat", uuid);
    // Without a file the material is still registered, with an empty path: it is found by UUID or
    // object, but its file is neither claimed nor tracked for edits.
    if (!file.empty())
    {
        m_impl->Claim(uuid, file);
        m_impl->changes.Track(file);
    }
    m_impl->materials.push_back({{uuid, name, std::move(material)}, file});
}

// Made on first use and then shared by its callers, so a change to it shows wherever it is used.
// Without both a device and shaders it is a material with no program.
std::shared_ptr<ZelvarEngine::Rendering::Material> AssetRegistry::GetFallbackMaterial()
{
    if (m_impl->fallbackMaterial == nullptr)
    {
        m_impl->fallbackMaterial = m_impl->device != nullptr && m_impl->shaders != nullptr
                                       ? CreatePreviewMaterial(*m_impl->device, *m_impl->shaders)
                                       : std::make_shared<ZelvarEngine::Rendering::Material>(nullptr);
    }
    return m_impl->fallbackMaterial;
}

// Keep the returned id, since it is the only handle for unregistering. The other Register methods
// work the same way.
uint64_t AssetRegistry::RegisterMaterialChangedCallback(MaterialChangedCallback callback)
{
    return m_materialChanged.Add(std::move(callback));
}

void AssetRegistry::UnregisterMaterialChangedCallback(uint64_t id)
{
    m_materialChanged.Remove(id);
}

uint64_t AssetRegistry::RegisterMaterialReplacedCallback(MaterialReplacedCallback callback)
{
    return m_materialReplaced.Add(std::move(callback));
}

void AssetRegistry::UnregisterMaterialReplacedCallback(uint64_t id)
{
    m_materialReplaced.Remove(id);
}

// Tells listeners that values changed inside the same object; it does not raise the reloaded
// callback, which ApplyMaterial adds itself.
void AssetRegistry::NotifyMaterialChanged(const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
{
    m_materialChanged.Invoke(material);
}

bool AssetRegistry::ReloadMaterial(const std::string& path)
{
    return ApplyMaterial(path, nullptr);
}

bool AssetRegistry::ApplyMaterialContent(const std::string& path,
                                         const ZelvarEngine::SerializationStream& content)
{
    return ApplyMaterial(path, &content);
}

// Serves both callers: a null `content` means read the file, otherwise the given stream is used
// and the file is not read. The material object stays the same, so scenes keep their pointer.
bool AssetRegistry::ApplyMaterial(const std::string& path, const ZelvarEngine::SerializationStream* content)
{
    const std::string action = content != nullptr ? "restore" : "reload";
    const auto file = ResolveInside(m_assetsPath, path);
    // A path outside the Assets folder and a file with no loaded material both end up as end(), so
    // one check covers them.
    const auto record = file ? std::find_if(m_impl->materials.begin(), m_impl->materials.end(),
                                            [&](const auto& candidate) { return candidate.file == *file; })
                             : m_impl->materials.end();
    if (record == m_impl->materials.end())
    {
        Logger::LogError("Cannot " + action + " material " + path +
                         ": it is not a loaded material of the project.");
        return false;
    }
    ZelvarEngine::SerializationStream stream;
    std::string error;
    // Checked before anything is written, so an unusable stream leaves the material with its
    // present values.
    const bool usable = content != nullptr ? m_impl->CheckMaterialStream(*content, error)
                                           : m_impl->ReadMaterialStream(*file, stream, error);
    if (!usable)
    {
        Logger::LogError("Failed to " + action + " material " + file->string() + ": " + error);
        return false;
    }
    m_impl->ApplyMaterialValues(*file, content != nullptr ? *content : stream, *record->entry.object);
    NotifyMaterialChanged(record->entry.object);
    m_assetReloaded.Invoke(*file);
    return true;
}

// Passes a file the editor wrote itself to the change tracker. A path that does not resolve inside
// the Assets folder is ignored without a message.
void AssetRegistry::NoteOwnSave(const std::string& path)
{
    if (const auto file = ResolveInside(m_assetsPath, path))
    {
        m_impl->changes.Refresh(*file);
    }
}

// Imports first and touches the records only once that succeeded, so each failure returns false
// with the loaded meshes as they were. Say a file held meshes A and B and now holds A and C: A
// keeps its object with new data, C is added, and B stays only if something else holds it.
bool AssetRegistry::ReimportModel(const std::string& path)
{
    const auto file = ResolveInside(m_assetsPath, path);
    if (RefuseWhileImporting("Cannot re-import " + path + ": "))
    {
        return false;
    }
    // `file` is tested first because everything below dereferences it.
    if (!file || !AssimpModel3DImporter::IsModelFile(*file))
    {
        Logger::LogError("Cannot re-import " + path + ": it is not a model file of the project.");
        return false;
    }
    std::error_code typeError;
    if (!std::filesystem::is_regular_file(*file, typeError))
    {
        Logger::LogError("Cannot re-import " + file->string() + ": it is not a regular file.");
        return false;
    }
    // The model is read on a worker thread while the caller may handle events: until the new
    // meshes are ready the loaded ones stay listed and unchanged (a scene saved meanwhile keeps them).
    const ScopedFlag importing(m_importing);
    std::string error;
    // The metadata's mesh list holds the UUIDs that tie the newly read meshes to the loaded ones.
    const auto metadata = ReadOrCreateMetadata(*file, error);
    if (!metadata)
    {
        Logger::LogError("Cannot re-import " + file->string() + ": bad metadata: " + error);
        return false;
    }
    auto imported = m_impl->ImportModelFile(*file, *metadata);
    if (!imported)
    {
        return false;
    }
    // Keep the mesh objects that scenes hold: the new data moves into them.
    const auto gpu = m_impl->device != nullptr ? m_impl->device->GetAssetManager() : nullptr;
    for (size_t i = 0; i < imported->meshes.size(); ++i)
    {
        const auto* old = FindRecord(m_impl->meshes, imported->entries[i].GetGuid("uuid"));
        // The file must match as well as the UUID, so a mesh of another model is never
        // overwritten.
        if (old != nullptr && old->file == *file)
        {
            if (gpu != nullptr)
            {
                // Views drawing the old copy keep it until they prepare again. The scratch mesh
                // was never uploaded: its data moves into the object the scenes hold.
                gpu->ReleaseMesh(old->entry.object);
            }
            *old->entry.object = std::move(*imported->meshes[i]);
            // AddModelMeshes registers what this list holds, so the old object has to take the
            // place of the emptied scratch mesh.
            imported->meshes[i] = old->entry.object;
        }
    }
    // A mesh gone from the file stays an asset while a scene still draws it, so that saving that
    // scene keeps its reference.
    std::vector<AssetRecord<ZelvarEngine::Mesh>> kept;
    for (const auto& record : m_impl->meshes)
    {
        const bool stillInFile =
            std::ranges::any_of(imported->entries, [&](const ZelvarEngine::SerializationStream& entry)
                                { return entry.GetGuid("uuid") == record.entry.uuid; });
        // The record itself accounts for one reference, so a count above 1 means that someone else
        // holds the mesh.
        if (record.file == *file && !stillInFile && record.entry.object.use_count() > 1)
        {
            Logger::LogWarning("Model " + file->string() + ": mesh \"" + record.entry.name +
                               "\" is kept as it was imported last, since a scene uses it.");
            kept.push_back(record);
        }
    }
    // Clears all of the file's records before they are added again; otherwise A would be listed
    // twice. The kept ones were copied beforehand and go back in last.
    std::erase_if(m_impl->meshes, [&](const auto& record) { return record.file == *file; });
    m_impl->AddModelMeshes(*file, *imported);
    m_impl->meshes.insert(m_impl->meshes.end(), kept.begin(), kept.end());
    m_assetReloaded.Invoke(*file);
    return true;
}

// Handles edited files first and recompiled shaders second, so a material edited along with its
// shader has its file's values before it takes the new program. Returns the tracker's `unsettled`
// flag for the caller to act on.
bool AssetRegistry::ProcessChanges(const std::vector<ZelvarEngine::Guid>& recompiledShaders,
                                   std::chrono::milliseconds settle)
{
    bool unsettled = false;
    for (const std::filesystem::path& file : m_impl->changes.TakeChanged(settle, &unsettled))
    {
        std::error_code error;
        if (!std::filesystem::exists(file, error))
        {
            // Deleted outside the editor: the loaded asset stays until the next load, but no
            // view may keep offering the file.
            m_pathRemoved.Invoke(file);
            continue;
        }
        if (IsTextureFile(file))
        {
            // The callback is raised here for textures only, because ReimportModel and
            // ReloadMaterial raise it themselves and listeners would otherwise hear twice.
            if (m_impl->ReloadTextureFile(file))
            {
                m_assetReloaded.Invoke(file);
            }
        }
        else if (AssimpModel3DImporter::IsModelFile(file))
        {
            ReimportModel(file.string());
        }
        else
        {
            // Whatever is neither texture nor model is taken for a material; a file with no loaded
            // material is logged and skipped.
            ReloadMaterial(file.string());
        }
    }
    for (const ZelvarEngine::Guid& shader : recompiledShaders)
    {
        const AdoptedProgram adopted = m_impl->AdoptProgram(shader);
        // Holders of a replaced material must switch to the new object, while a changed one is the
        // same object with a new program.
        for (const auto& [previous, replacement] : adopted.replaced)
        {
            m_materialReplaced.Invoke(previous, replacement);
        }
        for (const auto& material : adopted.changed)
        {
            NotifyMaterialChanged(material);
        }
    }
    return unsettled;
}

uint64_t AssetRegistry::RegisterPathMovedCallback(PathMovedCallback callback)
{
    return m_pathMoved.Add(std::move(callback));
}

void AssetRegistry::UnregisterPathMovedCallback(uint64_t id)
{
    m_pathMoved.Remove(id);
}

// Listeners receive the resolved path of a texture, model or material. For a material the changed
// callback has already run.
uint64_t AssetRegistry::RegisterAssetReloadedCallback(PathCallback callback)
{
    return m_assetReloaded.Add(std::move(callback));
}

void AssetRegistry::UnregisterAssetReloadedCallback(uint64_t id)
{
    m_assetReloaded.Remove(id);
}

uint64_t AssetRegistry::RegisterPathRemovedCallback(PathCallback callback)
{
    return m_pathRemoved.Add(std::move(callback));
}

void AssetRegistry::UnregisterPathRemovedCallback(uint64_t id)
{
    m_pathRemoved.Remove(id);
}

// Unlike LoadAssets this also drops the fallback material and all subscriptions, without calling
// them, so listeners have to register again afterwards.
void AssetRegistry::Clear()
{
    m_impl->ForgetAll();
    m_impl->fallbackMaterial.reset();
    m_materialChanged.Clear();
    m_materialReplaced.Clear();
    m_pathMoved.Clear();
    m_assetReloaded.Clear();
    m_pathRemoved.Clear();
}
}  // namespace ZelvarEditor::Core
