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

#include <system_error>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

AssetRegistry::AssetRegistry(std::filesystem::path projectPath, std::shared_ptr<EngineShaderRegistry> shaders,
                             ZelvarEngine::Rendering::GPUDeviceManager* device)
    : m_impl(std::make_unique<Impl>()),
      m_assetsPath(ResolveInside(projectPath, "Assets").value_or(projectPath / "Assets"))
{
    m_impl->assetsPath = m_assetsPath;
    m_impl->shaders = std::move(shaders);
    m_impl->device = device;
    if (device != nullptr)
    {
        m_impl->maxTextureSide = device->GetMaxImageSize();
    }
}

AssetRegistry::~AssetRegistry() = default;

namespace
{
void RemoveInterruptedSave(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::remove(file, error))
    {
        Logger::LogWarning("Removed " + file.string() + ", the leftover of a save that was interrupted.");
    }
}
}  // namespace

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
    for (auto it = std::filesystem::recursive_directory_iterator(m_assetsPath, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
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
    if (error)
    {
        Logger::LogError("Could not list the Assets folder " + m_assetsPath.string() + ": " +
                         error.message());
    }
    std::for_each(leftovers.begin(), leftovers.end(), RemoveInterruptedSave);
    std::sort(files.begin(), files.end());
    // Materials refer to textures, so they load last.
    const auto isMaterial = [](const std::filesystem::path& file) { return LowerExtension(file) == ".zmat"; };
    std::stable_partition(files.begin(), files.end(), [&](const auto& file) { return !isMaterial(file); });
    for (const std::filesystem::path& file : files)
    {
        m_impl->LoadFile(file);
    }
}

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
    std::erase_if(m_impl->materials, [&](const auto& record) { return record.entry.uuid == uuid; });
    // The editor writes the material's file and metadata first; find it so moves and renames follow it.
    const std::filesystem::path file = m_impl->FindFileWithUUID(name + ".zmat", uuid);
    if (!file.empty())
    {
        m_impl->Claim(uuid, file);
        m_impl->changes.Track(file);
    }
    m_impl->materials.push_back({{uuid, name, std::move(material)}, file});
}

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

uint64_t AssetRegistry::RegisterMaterialChangedCallback(MaterialChangedCallback callback)
{
    return m_materialChanged.Add(std::move(callback));
}

void AssetRegistry::UnregisterMaterialChangedCallback(uint64_t id)
{
    m_materialChanged.Remove(id);
}

void AssetRegistry::NotifyMaterialChanged(const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
{
    m_materialChanged.Invoke(material);
}

bool AssetRegistry::ReloadMaterial(const std::string& path)
{
    const auto file = ResolveInside(m_assetsPath, path);
    const auto record = file ? std::find_if(m_impl->materials.begin(), m_impl->materials.end(),
                                            [&](const auto& candidate) { return candidate.file == *file; })
                             : m_impl->materials.end();
    if (record == m_impl->materials.end())
    {
        Logger::LogError("Cannot reload material " + path + ": it is not a loaded material of the project.");
        return false;
    }
    ZelvarEngine::SerializationStream stream;
    std::string error;
    if (!m_impl->ReadMaterialStream(*file, stream, error))
    {
        Logger::LogError("Failed to reload material " + file->string() + ": " + error);
        return false;
    }
    m_impl->ApplyMaterialValues(*file, stream, *record->entry.object);
    NotifyMaterialChanged(record->entry.object);
    return true;
}

bool AssetRegistry::ReimportModel(const std::string& path)
{
    const auto file = ResolveInside(m_assetsPath, path);
    if (RefuseWhileImporting("Cannot re-import " + path + ": "))
    {
        return false;
    }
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
    // Keep the mesh objects that scenes hold: load into a scratch list, then copy the data over.
    std::vector<AssetRecord<ZelvarEngine::Mesh>> previous;
    std::erase_if(m_impl->meshes,
                  [&](auto& record)
                  {
                      if (record.file != *file)
                      {
                          return false;
                      }
                      previous.push_back(std::move(record));
                      return true;
                  });
    std::string error;
    const auto metadata = ReadOrCreateMetadata(*file, error);
    if (!metadata || !m_impl->LoadModelFile(*file, *metadata))
    {
        if (!metadata)
        {
            Logger::LogError("Cannot re-import " + file->string() + ": bad metadata: " + error);
        }
        m_impl->meshes.insert(m_impl->meshes.end(), previous.begin(), previous.end());
        return false;
    }
    for (auto& record : previous)
    {
        // A mesh gone from the file stays an asset while a scene still draws it, so that saving
        // that scene keeps its reference.
        if (FindRecord(m_impl->meshes, record.entry.uuid) == nullptr && record.entry.object.use_count() > 1)
        {
            Logger::LogWarning("Model " + file->string() + ": mesh \"" + record.entry.name +
                               "\" is kept as it was imported last, since a scene uses it.");
            m_impl->meshes.push_back(record);
        }
    }
    for (auto& record : m_impl->meshes)
    {
        const auto* old = FindRecord(previous, record.entry.uuid);
        if (record.file == *file && old != nullptr && old->entry.object != record.entry.object)
        {
            const auto gpu = m_impl->device != nullptr ? m_impl->device->GetAssetManager() : nullptr;
            if (gpu != nullptr)
            {
                gpu->ReleaseMesh(old->entry.object);
            }
            *old->entry.object = std::move(*record.entry.object);
            record.entry.object = old->entry.object;
            if (gpu != nullptr)
            {
                // The handle came with the scratch mesh's data; upload for this object instead.
                record.entry.object->Release();
                gpu->UploadMesh(record.entry.object);
            }
        }
    }
    return true;
}

void AssetRegistry::ProcessChanges(const std::vector<ZelvarEngine::Guid>& recompiledShaders)
{
    for (const std::filesystem::path& file : m_impl->changes.TakeChanged())
    {
        std::error_code error;
        if (!std::filesystem::exists(file, error))
        {
            continue;  // deleted outside the editor: the loaded asset stays until the next load
        }
        if (IsTextureFile(file))
        {
            m_impl->ReloadTextureFile(file);
        }
        else if (AssimpModel3DImporter::IsModelFile(file))
        {
            ReimportModel(file.string());
        }
        else
        {
            ReloadMaterial(file.string());
        }
    }
    for (const ZelvarEngine::Guid& shader : recompiledShaders)
    {
        for (const auto& material : m_impl->AdoptProgram(shader))
        {
            NotifyMaterialChanged(material);
        }
    }
}

uint64_t AssetRegistry::RegisterPathMovedCallback(PathMovedCallback callback)
{
    return m_pathMoved.Add(std::move(callback));
}

void AssetRegistry::UnregisterPathMovedCallback(uint64_t id)
{
    m_pathMoved.Remove(id);
}

void AssetRegistry::Clear()
{
    m_impl->ForgetAll();
    m_impl->fallbackMaterial.reset();
    m_materialChanged.Clear();
    m_pathMoved.Clear();
}
}  // namespace ZelvarEditor::Core
