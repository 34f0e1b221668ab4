#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/NameRules.h>

#include "Files/AssetMetadata.h"
#include "Files/AssetPaths.h"
#include "Scene/SceneSerializer.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <system_error>
#include <unordered_set>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

EngineSceneManager::EngineSceneManager(std::filesystem::path projectPath,
                                       std::shared_ptr<AssetRegistry> assets)
    : m_projectPath(std::filesystem::absolute(projectPath)),
      m_assets(std::move(assets)),
      m_scene(CreateDefaultScene())
{
    if (m_assets != nullptr)
    {
        m_pathMovedCallback = m_assets->RegisterPathMovedCallback(
            [this](const std::filesystem::path& from, const std::filesystem::path& to)
            { OnPathMoved(from, to); });
        m_materialReplacedCallback =
            m_assets->RegisterMaterialReplacedCallback([this](const auto& previous, const auto& replacement)
                                                       { OnMaterialReplaced(previous, replacement); });
    }
}

EngineSceneManager::~EngineSceneManager()
{
    if (m_assets != nullptr)
    {
        m_assets->UnregisterPathMovedCallback(m_pathMovedCallback);
        m_assets->UnregisterMaterialReplacedCallback(m_materialReplacedCallback);
    }
}

std::shared_ptr<ZelvarEngine::Scene> EngineSceneManager::GetCurrentScene() const
{
    return m_scene;
}

std::string EngineSceneManager::GetCurrentScenePath() const
{
    return m_scenePath;
}

std::optional<std::filesystem::path> EngineSceneManager::SceneFileOf(const std::string& path,
                                                                     const std::string& action,
                                                                     std::string* error) const
{
    const auto file = ResolveInside(m_projectPath, path);
    if (!file)
    {
        const std::string message = "Cannot " + action + " scene " + path + ": it lies outside the project " +
                                    m_projectPath.string() + ".";
        Logger::LogError(message);
        if (error != nullptr)
        {
            *error = message;
        }
    }
    return file;
}

bool EngineSceneManager::WriteScene(const std::filesystem::path& file, const std::string& name,
                                    const ZelvarEngine::Scene& scene, const EntityIds& entityIds,
                                    const PendingReferences& pending, std::string* failure)
{
    const ZelvarEngine::SerializationStream stream =
        Core::WriteScene(scene, name, entityIds, m_assets.get(), pending);
    std::string error;
    std::error_code folderError;
    std::filesystem::create_directories(file.parent_path(), folderError);
    if (!stream.SaveToFile(file, &error))
    {
        const std::string message = "Failed to save scene " + file.string() + ": " + error;
        Logger::LogError(message);
        if (failure != nullptr)
        {
            *failure = message;
        }
        return false;
    }
    // Like every asset, a scene has metadata with its UUID beside it.
    if (!ReadOrCreateMetadata(file, error))
    {
        Logger::LogWarning("Scene " + file.string() +
                           " was saved, but its metadata could not be written: " + error);
    }
    return true;
}

bool EngineSceneManager::SaveCurrentScene(std::string* error)
{
    std::string path = m_scenePath;
    if (path.empty())
    {
        // The default scene has no file yet: give it the first free "Untitled" name.
        for (int n = 0; path.empty() || std::filesystem::exists(m_projectPath / path); ++n)
        {
            path = "Assets/Untitled_" + std::to_string(n) + ".zscene";
        }
    }
    const auto file = SceneFileOf(path, "save", error);
    if (!file)
    {
        return false;
    }
    GetEntityList();  // entities added to the scene directly get their UUIDs before writing
    if (!WriteScene(*file, file->stem().string(), *m_scene, m_entityIds, m_pendingReferences, error))
    {
        return false;
    }
    Logger::Log("Saved scene " + file->string());
    SetSceneStatus(false, path);
    return true;
}

ZelvarEngine::SerializationStream EngineSceneManager::WriteCurrentScene()
{
    GetEntityList();  // entities added to the scene directly get their UUIDs before writing
    const std::string name = m_scenePath.empty() ? std::string("Default Scene")
                                                 : std::filesystem::path(m_scenePath).stem().string();
    return Core::WriteScene(*m_scene, name, m_entityIds, m_assets.get(), m_pendingReferences);
}

bool EngineSceneManager::OpenUnsavedScene(const ZelvarEngine::SerializationStream& stream,
                                          const std::string& path, std::string& error)
{
    if (!path.empty() && !SceneFileOf(path, "recover", &error))
    {
        return false;
    }
    LoadedScene loaded;
    if (!ReadScene(stream, m_assets.get(), loaded, error))
    {
        return false;
    }
    for (const std::string& warning : loaded.warnings)
    {
        Logger::LogWarning("Recovered scene " + path + ": " + warning);
    }
    OpenScene(loaded.scene, std::move(loaded.entityIds), std::move(loaded.pendingReferences), path);
    MarkSceneChanged();
    return true;
}

bool EngineSceneManager::HasUnsavedChanges() const
{
    return m_unsavedChanges;
}

void EngineSceneManager::MarkSceneChanged()
{
    SetSceneStatus(true, m_scenePath);
}

void EngineSceneManager::MarkSceneUnchanged()
{
    SetSceneStatus(false, m_scenePath);
}

void EngineSceneManager::SetSceneStatus(bool unsavedChanges, std::string path)
{
    if (unsavedChanges == m_unsavedChanges && path == m_scenePath)
    {
        return;
    }
    m_unsavedChanges = unsavedChanges;
    m_scenePath = std::move(path);
    m_sceneStatusChanged.Invoke();
}

bool EngineSceneManager::LoadScene(const std::string& path)
{
    if (path.empty())
    {
        OpenScene(CreateDefaultScene(), {}, {}, "");
        return true;
    }
    const auto file = SceneFileOf(path, "open");
    if (!file)
    {
        return false;
    }
    ZelvarEngine::SerializationStream stream;
    std::string error;
    LoadedScene loaded;
    if (!stream.LoadFromFile(*file, &error) || !ReadScene(stream, m_assets.get(), loaded, error))
    {
        Logger::LogError("Failed to open scene " + file->string() + ": " + error);
        return false;
    }
    for (const std::string& warning : loaded.warnings)
    {
        Logger::LogWarning("Scene " + file->string() + ": " + warning);
    }
    OpenScene(loaded.scene, std::move(loaded.entityIds), std::move(loaded.pendingReferences),
              RelativeText(ResolveInside(m_projectPath, ".").value_or(m_projectPath), *file));
    return true;
}

std::optional<std::filesystem::path> EngineSceneManager::NewSceneFileOf(const std::string& name,
                                                                        const std::string& path,
                                                                        const std::string& action,
                                                                        std::string* error) const
{
    const std::string what = "Cannot " + action + " scene \"" + name + "\" at " + path + ": ";
    const auto refuse = [&what, error](const std::string& reason) -> std::optional<std::filesystem::path>
    {
        Logger::LogError(what + reason);
        if (error != nullptr)
        {
            *error = what + reason;
        }
        return std::nullopt;
    };
    if (const std::string refusal = NameRefusal(name); !refusal.empty())
    {
        return refuse(refusal + ".");
    }
    const auto assets = ResolveInside(m_projectPath, "Assets");
    const auto file = assets ? ResolveInside(*assets, (m_projectPath / path).string()) : std::nullopt;
    if (!file || *file == *assets)
    {
        return refuse("scenes must lie inside the project's Assets folder.");
    }
    if (LowerExtension(*file) != ".zscene")
    {
        return refuse("a scene file ends in \".zscene\".");
    }
    if (const std::string refusal = NameRefusal(file->stem().string(), file->extension().string());
        !refusal.empty())
    {
        return refuse("its file name breaks the rule for names: " + refusal + ".");
    }
    std::error_code existsError;
    if (std::filesystem::exists(*file, existsError))
    {
        return refuse("the file exists already.");
    }
    return file;
}

bool EngineSceneManager::CreateScene(const std::string& name, const std::string& path, bool open)
{
    const auto file = NewSceneFileOf(name, path, "create");
    if (!file)
    {
        return false;
    }
    const auto scene = CreateDefaultScene();
    if (!WriteScene(*file, name, *scene, {}, {}, nullptr))
    {
        return false;
    }
    Logger::Log("Created scene " + file->string());
    const std::string relative =
        RelativeText(ResolveInside(m_projectPath, ".").value_or(m_projectPath), *file);
    if (open)
    {
        OpenScene(scene, {}, {}, relative);
    }
    return true;
}

bool EngineSceneManager::SaveCurrentSceneAs(const std::string& name, const std::string& path,
                                            std::string* error)
{
    const auto file = NewSceneFileOf(name, path, "save", error);
    if (!file)
    {
        return false;
    }
    GetEntityList();  // entities added to the scene directly get their UUIDs before writing
    if (!WriteScene(*file, name, *m_scene, m_entityIds, m_pendingReferences, error))
    {
        return false;
    }
    Logger::Log("Saved scene as " + file->string());
    SetSceneStatus(false, RelativeText(ResolveInside(m_projectPath, ".").value_or(m_projectPath), *file));
    return true;
}

void EngineSceneManager::OpenScene(std::shared_ptr<ZelvarEngine::Scene> scene, EntityIds entityIds,
                                   PendingReferences pending, std::string path)
{
    m_scene = std::move(scene);
    m_entityIds = std::move(entityIds);
    ReindexEntities();
    m_pendingReferences = std::move(pending);
    m_scenePath = std::move(path);
    m_unsavedChanges = false;
    m_sceneLoaded.Invoke(m_scene);
    m_entityListChanged.Invoke();
    m_sceneStatusChanged.Invoke();
}

ZelvarEngine::Guid EngineSceneManager::EnsureEntityId(const std::shared_ptr<ZelvarEngine::GameEntity>& entity)
{
    const auto found = m_entityIds.find(entity.get());
    const ZelvarEngine::Guid uuid =
        found != m_entityIds.end() ? found->second : GuidGenerator::GenerateGUID();
    IndexEntity(entity, uuid);
    return uuid;
}

void EngineSceneManager::IndexEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                                     const ZelvarEngine::Guid& uuid)
{
    m_entityIds[entity.get()] = uuid;
    m_entitiesById[uuid] = entity;
    // Two entities sharing a transform: the first indexed (the first in scene order) answers.
    m_idsByTransform.try_emplace(entity->transform.get(), uuid);
}

void EngineSceneManager::ForgetEntity(const ZelvarEngine::GameEntity& entity)
{
    const auto found = m_entityIds.find(&entity);
    if (found == m_entityIds.end())
    {
        return;
    }
    m_entitiesById.erase(found->second);
    if (const auto byTransform = m_idsByTransform.find(entity.transform.get());
        byTransform != m_idsByTransform.end() && byTransform->second == found->second)
    {
        m_idsByTransform.erase(byTransform);
    }
    m_entityIds.erase(found);
}

void EngineSceneManager::ReindexEntities()
{
    // Entities may have been taken out of the scene's list directly: forget their UUIDs.
    std::unordered_set<const ZelvarEngine::GameEntity*> present;
    for (const auto& entity : m_scene->entities)
    {
        present.insert(entity.get());
    }
    std::erase_if(m_entityIds, [&](const auto& id) { return !present.contains(id.first); });
    m_entitiesById.clear();
    m_idsByTransform.clear();
    for (const auto& entity : m_scene->entities)
    {
        EnsureEntityId(entity);
    }
}

void EngineSceneManager::FollowDirectChanges()
{
    if (m_entityIds.size() != m_scene->entities.size())
    {
        ReindexEntities();
    }
}

std::vector<EntityEntry> EngineSceneManager::GetEntityList()
{
    ReindexEntities();
    std::vector<EntityEntry> entries;
    entries.reserve(m_scene->entities.size());
    for (const auto& entity : m_scene->entities)
    {
        entries.push_back({m_entityIds.at(entity.get()), entity});
    }
    return entries;
}

ZelvarEngine::Guid EngineSceneManager::AddEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity)
{
    if (entity == nullptr)
    {
        Logger::LogError("Cannot add an empty entity to the scene.");
        return {};
    }
    if (std::find(m_scene->entities.begin(), m_scene->entities.end(), entity) == m_scene->entities.end())
    {
        m_scene->entities.push_back(entity);
    }
    const ZelvarEngine::Guid uuid = EnsureEntityId(entity);
    m_entityListChanged.Invoke();
    MarkSceneChanged();
    return uuid;
}

bool EngineSceneManager::RemoveEntity(const ZelvarEngine::Guid& uuid)
{
    const auto entity = GetEntityByUUID(uuid);
    if (entity == nullptr)
    {
        Logger::LogError("Cannot remove entity " + GuidGenerator::GUIDToString(uuid) +
                         ": it is not in the scene.");
        return false;
    }
    std::erase(m_scene->entities, entity);
    ForgetEntity(*entity);
    m_entityListChanged.Invoke();
    MarkSceneChanged();
    return true;
}

void EngineSceneManager::RestoreEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                                       const ZelvarEngine::Guid& uuid, size_t index)
{
    auto& entities = m_scene->entities;
    entities.insert(entities.begin() + static_cast<std::ptrdiff_t>(std::min(index, entities.size())), entity);
    IndexEntity(entity, uuid);
    m_entityListChanged.Invoke();
    MarkSceneChanged();
}

std::shared_ptr<ZelvarEngine::GameEntity> EngineSceneManager::GetEntityByUUID(const ZelvarEngine::Guid& uuid)
{
    FollowDirectChanges();
    const auto found = m_entitiesById.find(uuid);
    return found != m_entitiesById.end() && !uuid.is_nil() ? found->second.lock() : nullptr;
}

std::shared_ptr<ZelvarEngine::Transform> EngineSceneManager::GetTransformOfEntity(
    const ZelvarEngine::Guid& uuid)
{
    const auto entity = GetEntityByUUID(uuid);
    return entity != nullptr ? entity->transform : nullptr;
}

ZelvarEngine::Guid EngineSceneManager::GetEntityGUIDFromTransform(
    const std::shared_ptr<ZelvarEngine::Transform>& transform)
{
    if (transform == nullptr)
    {
        return {};
    }
    FollowDirectChanges();
    const auto owner = [&]() -> std::optional<ZelvarEngine::Guid>
    {
        const auto found = m_idsByTransform.find(transform.get());
        if (found == m_idsByTransform.end())
        {
            return std::nullopt;
        }
        const auto entity = GetEntityByUUID(found->second);
        return entity && entity->transform == transform ? std::optional(found->second) : std::nullopt;
    };
    if (const auto uuid = owner())
    {
        return *uuid;
    }
    // An entity may have taken another transform since it was indexed.
    ReindexEntities();
    return owner().value_or(ZelvarEngine::Guid());
}

void EngineSceneManager::RemoveBehaviour(const std::shared_ptr<ZelvarEngine::Behaviour>& behaviour)
{
    if (std::erase(m_scene->behaviours, behaviour) > 0)
    {
        MarkSceneChanged();
    }
}

void EngineSceneManager::SetRayTracingSupportEnabled(bool enabled)
{
    m_scene->rayTracingSupportEnabled = enabled;
    m_renderSettingChanged.Invoke(m_scene);
    MarkSceneChanged();
}

void EngineSceneManager::SetHybridSupportEnabled(bool enabled)
{
    m_scene->hybridSupportEnabled = enabled;
    m_renderSettingChanged.Invoke(m_scene);
    MarkSceneChanged();
}

void EngineSceneManager::RequestRender()
{
    m_renderRequested.Invoke();
}

uint64_t EngineSceneManager::RegisterSceneLoadedCallback(SceneCallback callback)
{
    return m_sceneLoaded.Add(std::move(callback));
}

void EngineSceneManager::UnregisterSceneLoadedCallback(uint64_t id)
{
    m_sceneLoaded.Remove(id);
}

uint64_t EngineSceneManager::RegisterEntityListChangedCallback(NotifyCallback callback)
{
    return m_entityListChanged.Add(std::move(callback));
}

void EngineSceneManager::UnregisterEntityListChangedCallback(uint64_t id)
{
    m_entityListChanged.Remove(id);
}

uint64_t EngineSceneManager::RegisterRenderSettingChangedCallback(SceneCallback callback)
{
    return m_renderSettingChanged.Add(std::move(callback));
}

void EngineSceneManager::UnregisterRenderSettingChangedCallback(uint64_t id)
{
    m_renderSettingChanged.Remove(id);
}

uint64_t EngineSceneManager::RegisterSceneStatusChangedCallback(NotifyCallback callback)
{
    return m_sceneStatusChanged.Add(std::move(callback));
}

void EngineSceneManager::UnregisterSceneStatusChangedCallback(uint64_t id)
{
    m_sceneStatusChanged.Remove(id);
}

uint64_t EngineSceneManager::RegisterRequestRenderCallback(NotifyCallback callback)
{
    return m_renderRequested.Add(std::move(callback));
}

void EngineSceneManager::UnregisterRequestRenderCallback(uint64_t id)
{
    m_renderRequested.Remove(id);
}

void EngineSceneManager::ShutDown()
{
    m_sceneLoaded.Clear();
    m_entityListChanged.Clear();
    m_renderSettingChanged.Clear();
    m_sceneStatusChanged.Clear();
    m_renderRequested.Clear();
    m_scene = CreateDefaultScene();
    m_scenePath.clear();
    m_unsavedChanges = false;
    m_entityIds.clear();
    ReindexEntities();
    m_pendingReferences.clear();
}

void EngineSceneManager::OnPathMoved(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The open scene's file moved (or a folder holding it): keep saving where it now is.
    const auto project = ResolveInside(m_projectPath, ".");
    auto file = m_scenePath.empty() || !project ? std::nullopt : ResolveInside(*project, m_scenePath);
    if (file && RebasePath(*file, from, to))
    {
        SetSceneStatus(m_unsavedChanges, RelativeText(*project, *file));
    }
}

void EngineSceneManager::OnMaterialReplaced(
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& previous,
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& replacement)
{
    const auto take = [&](std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
    {
        if (material == previous)
        {
            material = replacement;
        }
    };
    for (const auto& entity : m_scene->entities)
    {
        if (entity->renderer)
        {
            take(entity->renderer->material);
        }
        if (entity->rayTracingComponent)
        {
            take(entity->rayTracingComponent->material);
        }
    }
    take(m_scene->globalRayTracingMaterial);
    for (const auto& behaviour : m_scene->behaviours)
    {
        if (auto* modifier = dynamic_cast<MaterialValueModifier*>(behaviour.get());
            modifier != nullptr && modifier->GetMaterial() == previous)
        {
            modifier->SetMaterial(replacement);
        }
    }
    RequestRender();
}
}  // namespace ZelvarEditor::Core
