// The open scene: loading and saving ".zscene" files, the entity list with its UUIDs,
// render settings, and the callbacks that keep the panels in step with all of these.
#pragma once

#include <ZelvarEditor/CallbackList.h>

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Scene/Scene.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <boost/uuid/uuid_hash.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZelvarEditor::Core
{
class AssetRegistry;

struct EntityEntry
{
    ZelvarEngine::Guid uuid;
    std::shared_ptr<ZelvarEngine::GameEntity> entity;
};

// Copies of entities with the behaviours that drive them, ready to go into the open scene.
struct EntityCopies
{
    std::vector<std::shared_ptr<ZelvarEngine::GameEntity>> entities;
    std::vector<std::shared_ptr<ZelvarEngine::Behaviour>> behaviours;
};

class EngineSceneManager
{
public:
    using SceneCallback = std::function<void(std::shared_ptr<ZelvarEngine::Scene> scene)>;
    using NotifyCallback = std::function<void()>;

    // `projectPath` is the project's root folder; scene paths are relative to it.
    // `assets` resolves the meshes and materials scenes refer to; it may be null (tests, no project).
    EngineSceneManager(std::filesystem::path projectPath, std::shared_ptr<AssetRegistry> assets);
    ~EngineSceneManager();
    EngineSceneManager(const EngineSceneManager&) = delete;
    EngineSceneManager& operator=(const EngineSceneManager&) = delete;

    // Never empty: before any load this is the default scene (a camera and a light).
    std::shared_ptr<ZelvarEngine::Scene> GetCurrentScene() const;
    // The open scene's file relative to the project ("Assets/Scenes/Main.zscene"), or "" for
    // the default scene that has no file yet.
    std::string GetCurrentScenePath() const;

    // Writes the open scene atomically. The default scene is written to a new
    // "Assets/Untitled_<n>.zscene", which then becomes the scene's path. A failure is logged and,
    // when `error` is given, also written there (naming the file and the reason).
    bool SaveCurrentScene(std::string* error = nullptr);
    // The open scene as saving it would write it now; two equal texts are equal scenes.
    ZelvarEngine::SerializationStream WriteCurrentScene();
    // Opens the scene in `stream` (a copy WriteCurrentScene took of a scene at `path`, relative to
    // the project; "" for the default scene) with its unsaved-changes mark set, so that saving
    // writes it to that file. False, with `error` set, when the stream is no readable scene or
    // `path` lies outside the project; the open scene then stays.
    bool OpenUnsavedScene(const ZelvarEngine::SerializationStream& stream, const std::string& path,
                          std::string& error);
    // Whether the open scene changed since it was opened or last saved.
    bool HasUnsavedChanges() const;
    // Marks the open scene as changed, for edits made on its objects directly (renaming an
    // entity, an inspector's edit); the manager's own changes mark it themselves.
    void MarkSceneChanged();
    // Counts every MarkSceneChanged (whether or not the mark was set already), so that a panel can
    // tell whether the scene was edited between two moments.
    uint64_t GetChangeCount() const { return m_changeCount; }
    // Clears the unsaved-changes mark, for an undo that brings the scene back to how it was saved.
    void MarkSceneUnchanged();
    // Opens the scene file at `path` (relative to the project, or absolute inside it) and fires
    // the scene-loaded and entity-list-changed callbacks. An empty path opens the default scene.
    // On failure the error is logged and the open scene stays (a fresh default scene when none is open).
    bool LoadScene(const std::string& path);
    // Writes a new default scene named `name` to `path` (relative to the project, inside its
    // Assets folder, ending in ".zscene"); opens it when `open` is set. Refuses an existing file,
    // a name with separators or "..", and any path that leaves the Assets folder.
    bool CreateScene(const std::string& name, const std::string& path, bool open);
    // Writes the open scene atomically to a new file under the rules of CreateScene, which then
    // becomes the open scene's path; the file it came from stays as it was. A refusal or failure
    // is logged and, when `error` is given, also written there.
    bool SaveCurrentSceneAs(const std::string& name, const std::string& path, std::string* error = nullptr);

    // The open scene's entities in scene order, each with its UUID.
    std::vector<EntityEntry> GetEntityList();
    // Appends the entity under a fresh UUID, which it returns.
    ZelvarEngine::Guid AddEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity);
    bool RemoveEntity(const ZelvarEngine::Guid& uuid);
    // Puts back an entity that RemoveEntity took out, under its old UUID at `index` of the scene
    // order (the end when the scene has fewer entities).
    void RestoreEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                       const ZelvarEngine::Guid& uuid, size_t index);
    std::shared_ptr<ZelvarEngine::GameEntity> GetEntityByUUID(const ZelvarEngine::Guid& uuid);
    // Where the entity stands in the scene order; the entity count when it is not in the scene.
    size_t GetEntityIndex(const ZelvarEngine::Guid& uuid);
    std::shared_ptr<ZelvarEngine::Transform> GetTransformOfEntity(const ZelvarEngine::Guid& uuid);
    // The UUID of the entity that owns `transform`; nil when no entity of the open scene does.
    ZelvarEngine::Guid GetEntityGUIDFromTransform(const std::shared_ptr<ZelvarEngine::Transform>& transform);

    void RemoveBehaviour(const std::shared_ptr<ZelvarEngine::Behaviour>& behaviour);

    // The entities with these UUIDs (in scene order) and the behaviours that drive them, written
    // as a scene that ReadEntityCopies reads back, in this scene or another of the project.
    ZelvarEngine::SerializationStream CopyEntities(const std::vector<ZelvarEngine::Guid>& uuids);
    // New objects from a CopyEntities stream, not yet in the scene: each entity named apart from
    // the open scene's entities and from each other ("Red Sphere" becomes "Red Sphere (1)"), its
    // behaviours driving it. False, with `error` set, when the stream holds no readable entities.
    bool ReadEntityCopies(const ZelvarEngine::SerializationStream& stream, EntityCopies& copies,
                          std::string& error);
    // Names new entities apart from the open scene's entities and from each other.
    void NameApart(const std::vector<std::shared_ptr<ZelvarEngine::GameEntity>>& entities) const;

    // Both fire the render-settings-changed callbacks.
    void SetRayTracingSupportEnabled(bool enabled);
    void SetHybridSupportEnabled(bool enabled);
    // Fires the render-requested callbacks (the scene view repaints).
    void RequestRender();

    uint64_t RegisterSceneLoadedCallback(SceneCallback callback);
    void UnregisterSceneLoadedCallback(uint64_t id);
    uint64_t RegisterEntityListChangedCallback(NotifyCallback callback);
    void UnregisterEntityListChangedCallback(uint64_t id);
    uint64_t RegisterRenderSettingChangedCallback(SceneCallback callback);
    void UnregisterRenderSettingChangedCallback(uint64_t id);
    // Fires when the open scene's path or its unsaved-changes state changes (edited, saved,
    // opened, its file moved).
    uint64_t RegisterSceneStatusChangedCallback(NotifyCallback callback);
    void UnregisterSceneStatusChangedCallback(uint64_t id);
    uint64_t RegisterRequestRenderCallback(NotifyCallback callback);
    void UnregisterRequestRenderCallback(uint64_t id);

    // Drops the open scene for an empty default one and forgets every callback; the manager
    // stays usable (late unregistrations are harmless).
    void ShutDown();

private:
    using EntityIds = std::unordered_map<const ZelvarEngine::GameEntity*, ZelvarEngine::Guid>;
    using EntitiesById = std::unordered_map<ZelvarEngine::Guid, std::weak_ptr<ZelvarEngine::GameEntity>>;
    using IdsByTransform = std::unordered_map<const ZelvarEngine::Transform*, ZelvarEngine::Guid>;
    using PendingReferences = std::map<std::pair<const void*, std::string>, std::string>;

    // Makes `scene` the open scene and tells the panels.
    void OpenScene(std::shared_ptr<ZelvarEngine::Scene> scene, EntityIds entityIds, PendingReferences pending,
                   std::string path);
    // The entity's UUID, given one first when it has none (an entity added to the scene directly).
    ZelvarEngine::Guid EnsureEntityId(const std::shared_ptr<ZelvarEngine::GameEntity>& entity);
    // Records `uuid` as the entity's in the maps both ways (by entity, by UUID, by transform), so
    // that a look-up costs the same however many entities the scene holds.
    void IndexEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity, const ZelvarEngine::Guid& uuid);
    void ForgetEntity(const ZelvarEngine::GameEntity& entity);
    // Builds the maps again from the scene's list: entities taken out of it directly lose their
    // UUIDs, entities put into it directly get one.
    void ReindexEntities();
    // Reindexes when the scene's list no longer has the indexed count (changed directly).
    void FollowDirectChanges();
    // The file a new scene `name` at `path` goes to; logs why not (and writes it to `error`) when
    // the name or the path breaks the rules of CreateScene.
    std::optional<std::filesystem::path> NewSceneFileOf(const std::string& name, const std::string& path,
                                                        const std::string& action,
                                                        std::string* error = nullptr) const;
    bool WriteScene(const std::filesystem::path& file, const std::string& name,
                    const ZelvarEngine::Scene& scene, const EntityIds& entityIds,
                    const PendingReferences& pending, std::string* failure);
    // The scene file a path names, when it lies inside the project; logs why not otherwise.
    std::optional<std::filesystem::path> SceneFileOf(const std::string& path, const std::string& action,
                                                     std::string* error = nullptr) const;
    void OnPathMoved(const std::filesystem::path& from, const std::filesystem::path& to);
    // A material the open scene uses became a new object: every use takes the new one.
    void OnMaterialReplaced(const std::shared_ptr<ZelvarEngine::Rendering::Material>& previous,
                            const std::shared_ptr<ZelvarEngine::Rendering::Material>& replacement);
    // Sets the unsaved-changes mark and the path, and tells the panels when either changed.
    void SetSceneStatus(bool unsavedChanges, std::string path);

    std::filesystem::path m_projectPath;
    std::shared_ptr<AssetRegistry> m_assets;
    uint64_t m_pathMovedCallback = 0;
    uint64_t m_materialReplacedCallback = 0;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    std::string m_scenePath;
    bool m_unsavedChanges = false;
    uint64_t m_changeCount = 0;
    EntityIds m_entityIds;
    EntitiesById m_entitiesById;
    IdsByTransform m_idsByTransform;
    PendingReferences m_pendingReferences;

    CallbackList<std::shared_ptr<ZelvarEngine::Scene>> m_sceneLoaded;
    CallbackList<> m_entityListChanged;
    CallbackList<std::shared_ptr<ZelvarEngine::Scene>> m_renderSettingChanged;
    CallbackList<> m_sceneStatusChanged;
    CallbackList<> m_renderRequested;
};
}  // namespace ZelvarEditor::Core
