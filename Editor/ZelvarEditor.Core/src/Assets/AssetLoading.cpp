#include "Assets/AssetRegistryImpl.h"
#include "Assets/TextureLoader.h"
#include "Files/AssetMetadata.h"
#include "Files/AssetPaths.h"
#include "Files/FileFormats.h"

#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/Importers/AssimpModel3DImporter.h>
#include <ZelvarEditor/Importers/MaterialImporter.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <map>
#include <set>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;
using ZelvarEngine::SerializationStream;

namespace
{
// A shader's metadata also says how to compile it, so only its author writes it. Include files
// (".hlsli") are plain assets.
bool IsShaderSourceFile(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    return extension == ".hlsl" || extension == ".glsl";
}

std::string MeshName(const SerializationStream& entry)
{
    std::string name;
    entry.GetString("name", name);
    return name;
}

// The model's mesh list in model order. Each imported mesh keeps the entry of the same name
// (the n-th mesh of a name takes the n-th entry of that name) with its UUID and imported name; a
// mesh whose name is new takes the entry at its own place when no mesh kept that one by name, so
// renaming a mesh in the file keeps the scenes' references to it. `renamed` receives what was
// matched that way, `vanished` the entries no mesh took.
std::vector<SerializationStream> MatchMeshEntries(
    const std::vector<std::shared_ptr<ZelvarEngine::Mesh>>& meshes,
    const std::vector<SerializationStream>& stored, std::vector<std::string>& renamed,
    std::vector<SerializationStream>& vanished)
{
    std::map<std::string, std::vector<size_t>> byName;
    for (size_t i = 0; i < stored.size(); ++i)
    {
        byName[MeshName(stored[i])].push_back(i);
    }
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> matched(meshes.size(), kNone);
    std::vector<bool> taken(stored.size(), false);
    std::map<std::string, size_t> used;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        const std::vector<size_t>& candidates = byName[meshes[i]->GetName()];
        size_t& index = used[meshes[i]->GetName()];
        if (index < candidates.size())
        {
            matched[i] = candidates[index];
            taken[matched[i]] = true;
        }
        ++index;
    }
    for (size_t i = 0; i < meshes.size() && i < stored.size(); ++i)
    {
        if (matched[i] == kNone && !taken[i])
        {
            matched[i] = i;
            taken[i] = true;
            renamed.push_back("mesh \"" + MeshName(stored[i]) + "\" is now named \"" + meshes[i]->GetName() +
                              "\"");
        }
    }
    std::vector<SerializationStream> result;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        SerializationStream entry = matched[i] != kNone ? stored[matched[i]] : SerializationStream();
        entry.SetString("name", meshes[i]->GetName());
        if (entry.GetGuid("uuid").is_nil())
        {
            entry.SetGuid("uuid", GuidGenerator::GenerateGUID());
        }
        result.push_back(std::move(entry));
    }
    for (size_t i = 0; i < stored.size(); ++i)
    {
        if (!taken[i])
        {
            vanished.push_back(stored[i]);
        }
    }
    return result;
}
}  // namespace

bool AssetRegistry::Impl::GetsMetadata(const std::filesystem::path& file)
{
    // Hidden files (leftovers of interrupted saves among them) are not assets.
    return !IsMetadataFile(file) && !IsShaderSourceFile(file) && !file.filename().string().starts_with(".");
}

bool AssetRegistry::Impl::LoadFile(const std::filesystem::path& file)
{
    if (!GetsMetadata(file))
    {
        return true;
    }
    std::string error;
    const auto metadata = ReadOrCreateMetadata(file, error);
    if (!metadata)
    {
        Logger::LogError("Skipped asset " + file.string() + ": bad metadata " +
                         MetadataPathOf(file).string() + ": " + error);
        return false;
    }
    const ZelvarEngine::Guid uuid = metadata->GetGuid("uuid");
    if (!Claim(uuid, file))
    {
        return false;
    }
    if (IsTextureFile(file))
    {
        return LoadTextureFile(file, uuid);
    }
    if (AssimpModel3DImporter::IsModelFile(file))
    {
        return LoadModelFile(file, *metadata);
    }
    if (LowerExtension(file) == ".zmat")
    {
        return LoadMaterialFile(file, uuid);
    }
    return true;
}

bool AssetRegistry::Impl::LoadTextureFile(const std::filesystem::path& file, const ZelvarEngine::Guid& uuid)
{
    std::string error;
    auto texture = LoadTexture(file, file.stem().string(), maxTextureSide, error);
    if (texture == nullptr)
    {
        Logger::LogError("Failed to load texture " + file.string() + ": " + error);
        return false;
    }
    if (device != nullptr)
    {
        device->GetAssetManager()->UploadTexture(texture);
    }
    textures.push_back({{uuid, file.stem().string(), std::move(texture)}, file});
    changes.Track(file);
    return true;
}

bool AssetRegistry::Impl::LoadModelFile(const std::filesystem::path& file, SerializationStream metadata)
{
    const auto imported = ImportModelFile(file, std::move(metadata));
    if (imported)
    {
        AddModelMeshes(file, *imported);
    }
    return imported.has_value();
}

std::optional<AssetRegistry::Impl::ImportedModel> AssetRegistry::Impl::ImportModelFile(
    const std::filesystem::path& file, SerializationStream metadata) const
{
    ModelImportProperties properties;
    AssimpModel3DImporter::FillPropertiesFromStream(metadata.Object("transform"), properties);
    std::string error;
    auto imported = AssimpModel3DImporter::Import(file, properties, error);
    if (imported.empty())
    {
        Logger::LogError("Failed to import model " + file.string() + ": " + error);
        return std::nullopt;
    }

    std::vector<std::string> renamed;
    std::vector<SerializationStream> vanished;
    std::vector<SerializationStream> entries =
        MatchMeshEntries(imported, metadata.Array("meshes"), renamed, vanished);
    for (const std::string& change : renamed)
    {
        Logger::LogWarning("Model " + file.string() + ": " + change +
                           "; it keeps its UUID and its references.");
    }
    for (const SerializationStream& entry : vanished)
    {
        Logger::LogWarning("Model " + file.string() + ": mesh \"" + MeshName(entry) + "\" (" +
                           GuidGenerator::GUIDToString(entry.GetGuid("uuid")) +
                           ") is no longer in the file; scenes that use it lose that mesh once they are "
                           "opened again.");
    }
    GiveOwnUuids(file, entries);
    SerializationStream updated = metadata;
    updated.SetArray("meshes", entries);
    if (!metadata.HasObject("transform"))
    {
        SerializationStream transform;
        AssimpModel3DImporter::SerializePropertiesToStream(properties, transform);
        updated.SetObject("transform", transform);
    }
    if (updated.ToString() != metadata.ToString() && !updated.SaveToFile(MetadataPathOf(file), &error))
    {
        Logger::LogWarning("Could not record the meshes of " + file.string() + " in its metadata: " + error);
    }
    return ImportedModel{std::move(imported), std::move(entries)};
}

void AssetRegistry::Impl::AddModelMeshes(const std::filesystem::path& file, const ImportedModel& model)
{
    for (size_t i = 0; i < model.meshes.size(); ++i)
    {
        if (!Claim(model.entries[i].GetGuid("uuid"), file))
        {
            continue;
        }
        std::string name;
        if (!model.entries[i].GetString("imported_name", name) || name.empty())
        {
            name = model.meshes[i]->GetName();
        }
        meshes.push_back({{model.entries[i].GetGuid("uuid"), name, model.meshes[i]}, file});
    }
    if (device != nullptr)
    {
        device->GetAssetManager()->UploadMeshes(model.meshes);
    }
    changes.Track(file);
}

std::shared_ptr<ZelvarEngine::Rendering::Material> AssetRegistry::Impl::MakeMaterial(
    const std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram>& program)
{
    if (program == nullptr || device == nullptr)
    {
        return std::make_shared<ZelvarEngine::Rendering::Material>(nullptr);
    }
    if (materialFactory == nullptr)
    {
        materialFactory = device->CreateMaterialFactory();
    }
    return materialFactory->CreateMaterial(program);
}

bool AssetRegistry::Impl::ReadMaterialStream(const std::filesystem::path& file, SerializationStream& stream,
                                             std::string& error) const
{
    return stream.LoadFromFile(file, &error) && CheckMaterialStream(stream, error);
}

bool AssetRegistry::Impl::CheckMaterialStream(const SerializationStream& stream, std::string& error)
{
    int64_t version = 0;
    if (stream.GetInt("version", version) && version > kMaterialVersion)
    {
        error = "material version " + std::to_string(version) + " is newer than this editor reads (" +
                std::to_string(kMaterialVersion) + ")";
        return false;
    }
    if (!stream.Has("shader"))
    {
        error = "missing key \"shader\"";
        return false;
    }
    return true;
}

void AssetRegistry::Impl::ApplyMaterialValues(const std::filesystem::path& file,
                                              const SerializationStream& stream,
                                              ZelvarEngine::Rendering::Material& material) const
{
    std::string warnings;
    const auto findTexture = [this](const ZelvarEngine::Guid& uuid)
    {
        const auto* record = FindRecord(textures, uuid);
        return record != nullptr ? record->entry.object : nullptr;
    };
    MaterialImporter::ApplyValues(stream, material, findTexture, warnings);
    // Without a program every value is left over; that is reported once, as the missing program.
    if (!warnings.empty() && material.program != nullptr)
    {
        Logger::LogWarning("Material " + file.string() + ": " + warnings);
    }
}

bool AssetRegistry::Impl::LoadMaterialFile(const std::filesystem::path& file, const ZelvarEngine::Guid& uuid)
{
    SerializationStream stream;
    std::string error;
    if (!ReadMaterialStream(file, stream, error))
    {
        Logger::LogError("Failed to load material " + file.string() + ": " + error);
        return false;
    }
    const ZelvarEngine::Guid shaderUUID = MaterialImporter::ReadShaderUUID(stream);
    const auto program = shaders != nullptr ? shaders->GetSharedProgram(shaderUUID) : nullptr;
    auto material = MakeMaterial(program);
    material->shaderUUID = shaderUUID;
    ApplyMaterialValues(file, stream, *material);
    if (program == nullptr && device != nullptr)
    {
        const auto entry = shaders != nullptr ? shaders->GetShaderEntry(shaderUUID) : std::nullopt;
        Logger::LogError("Material " + file.string() + " has no usable program: " +
                         (entry ? "shader " + entry->name + " failed to compile"
                                : "shader " + GuidGenerator::GUIDToString(shaderUUID) + " does not exist"));
    }
    materials.push_back({{uuid, file.stem().string(), std::move(material)}, file});
    changes.Track(file);
    return true;
}

void AssetRegistry::Impl::GiveOwnUuids(const std::filesystem::path& file,
                                       std::vector<SerializationStream>& entries) const
{
    std::set<ZelvarEngine::Guid> seen;
    for (SerializationStream& entry : entries)
    {
        const ZelvarEngine::Guid uuid = entry.GetGuid("uuid");
        const auto owner = claimedIds.find(uuid);
        const bool foreign = owner != claimedIds.end() && owner->second != file;
        if (!foreign && seen.insert(uuid).second)
        {
            continue;
        }
        const ZelvarEngine::Guid fresh = GuidGenerator::GenerateGUID();
        Logger::LogWarning("Model " + file.string() + ": mesh \"" + MeshName(entry) + "\" had the UUID " +
                           GuidGenerator::GUIDToString(uuid) + " of " +
                           (foreign ? owner->second.string() : "another of its meshes") + "; it now has " +
                           GuidGenerator::GUIDToString(fresh) + ".");
        entry.SetGuid("uuid", fresh);
        seen.insert(fresh);
    }
}

bool AssetRegistry::Impl::Claim(const ZelvarEngine::Guid& uuid, const std::filesystem::path& file)
{
    const auto [owner, claimed] = claimedIds.try_emplace(uuid, file);
    if (!claimed && owner->second != file)
    {
        Logger::LogError("Skipped asset " + file.string() + ": its UUID " +
                         GuidGenerator::GUIDToString(uuid) + " belongs to " + owner->second.string() +
                         " (a copied metadata file?).");
        return false;
    }
    return true;
}

void AssetRegistry::Impl::Rebase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const auto rebase = [&](auto& records)
    {
        for (auto& record : records)
        {
            RebasePath(record.file, from, to);
        }
    };
    rebase(textures);
    rebase(meshes);
    rebase(materials);
    for (auto& claim : claimedIds)
    {
        RebasePath(claim.second, from, to);
    }
    changes.Rebase(from, to);
    // Textures and materials are named after their files; meshes after the model's meshes.
    const auto rename = [&](auto& records)
    {
        for (auto& record : records)
        {
            record.entry.name = record.file.stem().string();
        }
    };
    rename(textures);
    rename(materials);
}

void AssetRegistry::Impl::Forget(const std::filesystem::path& path)
{
    const auto forget = [&](auto& records)
    { std::erase_if(records, [&](const auto& record) { return IsSameOrInside(record.file, path); }); };
    forget(textures);
    forget(meshes);
    forget(materials);
    std::erase_if(claimedIds, [&](const auto& claim) { return IsSameOrInside(claim.second, path); });
    changes.Forget(path);
}

void AssetRegistry::Impl::ForgetAll()
{
    textures.clear();
    meshes.clear();
    materials.clear();
    claimedIds.clear();
    changes = {};
}

bool AssetRegistry::Impl::ReloadTextureFile(const std::filesystem::path& file)
{
    const auto record = std::find_if(textures.begin(), textures.end(),
                                     [&](const auto& candidate) { return candidate.file == file; });
    std::string error;
    auto loaded =
        record != textures.end() ? LoadTexture(file, file.stem().string(), maxTextureSide, error) : nullptr;
    if (loaded == nullptr)
    {
        Logger::LogError("Failed to reload texture " + file.string() + ": " + error);
        return false;
    }
    // The texture object stays (materials hold it); its pixels and GPU copy are replaced.
    const auto gpu = device != nullptr ? device->GetAssetManager() : nullptr;
    if (gpu != nullptr)
    {
        gpu->ReleaseTexture(record->entry.object);
    }
    *record->entry.object = std::move(*loaded);
    if (gpu != nullptr)
    {
        gpu->UploadTexture(record->entry.object);
    }
    // Materials showing the texture bind its new image at their next draw.
    for (const auto& material : materials)
    {
        for (auto& [name, slot] : material.entry.object->textures)
        {
            if (slot.texture == record->entry.object)
            {
                material.entry.object->changedTextures.insert(&slot);
            }
        }
    }
    return true;
}

AdoptedProgram AssetRegistry::Impl::AdoptProgram(const ZelvarEngine::Guid& shaderUUID)
{
    AdoptedProgram adopted;
    const auto program = shaders != nullptr ? shaders->GetSharedProgram(shaderUUID) : nullptr;
    if (program == nullptr)
    {
        return adopted;
    }
    // A material is a view of its program's value layout: it can take a new program in place only
    // when that program offers the same values (names and sizes) and textures.
    const auto probe = MakeMaterial(program);
    const auto sameLayout = [&](const ZelvarEngine::Rendering::Material& material)
    {
        return std::equal(material.properties.begin(), material.properties.end(), probe->properties.begin(),
                          probe->properties.end(),
                          [](const auto& a, const auto& b)
                          { return a.first == b.first && a.second.size == b.second.size; }) &&
               std::equal(material.textures.begin(), material.textures.end(), probe->textures.begin(),
                          probe->textures.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; });
    };
    for (auto& record : materials)
    {
        auto& material = record.entry.object;
        if (material->shaderUUID != shaderUUID || material->program == program)
        {
            continue;
        }
        if (material->program != nullptr && sameLayout(*material))
        {
            material->program = program;
        }
        else
        {
            auto replacement = RebuildMaterial(record, program);
            Logger::Log("Material " + record.entry.name + " takes the new program of its shader.");
            adopted.replaced.emplace_back(material, replacement);
            material = std::move(replacement);
        }
        adopted.changed.push_back(material);
    }
    return adopted;
}

std::shared_ptr<ZelvarEngine::Rendering::Material> AssetRegistry::Impl::RebuildMaterial(
    const AssetRecord<ZelvarEngine::Rendering::Material>& record,
    const std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram>& program)
{
    const ZelvarEngine::Rendering::Material& previous = *record.entry.object;
    auto material = MakeMaterial(program);
    material->shaderUUID = previous.shaderUUID;
    SerializationStream stream;
    std::string error;
    if (ReadMaterialStream(record.file, stream, error))
    {
        ApplyMaterialValues(record.file, stream, *material);
    }
    else
    {
        Logger::LogWarning("Material " + record.file.string() +
                           " takes its new program with default values: " + error);
    }
    // Edits not saved yet stay where the new layout still has room for them.
    for (const auto& [name, property] : previous.properties)
    {
        material->SetProperty(name, property.data, property.size);
    }
    for (const auto& [name, slot] : previous.textures)
    {
        material->SetTexture(name, slot.texture);
    }
    return material;
}

std::filesystem::path AssetRegistry::Impl::FindFileWithUUID(const std::string& fileName,
                                                            const ZelvarEngine::Guid& uuid) const
{
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsPath, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        SerializationStream metadata;
        if (it->path().filename() == fileName && metadata.LoadFromFile(MetadataPathOf(it->path())) &&
            metadata.GetGuid("uuid") == uuid)
        {
            return it->path();
        }
    }
    return {};
}
}  // namespace ZelvarEditor::Core
