/*
 * Holds the open scene with its path and unsaved flag, and tells registered listeners when these
 * change. Setters alter the state first and invoke the callback lists afterwards, so a listener
 * that asks the manager sees the new values. The manager also listens to the asset registry: moved
 * paths update the scene path, and replaced materials are swapped wherever the scene holds them.
 * The registry callbacks capture this object, which is why they are registered in the constructor
 * and removed in the destructor.
 */
#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include "Files/AssetPaths.h"
#include "Scene/SceneSerializer.h"

namespace ZelvarEditor::Core
{
// The project path is made absolute at once, so a later change of the working directory does not
// move the project. The asset registry may be null; the manager then follows no moves or material
// changes.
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

bool EngineSceneManager::HasUnsavedChanges() const
{
    return m_unsavedChanges;
}

// The change count rises on each call, even when the scene is already unsaved. Status listeners
// are told only when the flag or path really changes, so ten edits in a row give ten counts but
// one notification.
void EngineSceneManager::MarkSceneChanged()
{
    ++m_changeCount;
    SetSceneStatus(true, m_scenePath);
}

void EngineSceneManager::MarkSceneUnchanged()
{
    SetSceneStatus(false, m_scenePath);
}

// The path is taken by value because callers pass m_scenePath itself. Flag and path are both
// stored before the callbacks run, so listeners do not see a new flag with an old path.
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

// The new value is not compared with the old one: setting the same value again still notifies the
// listeners and marks the scene changed.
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

// The callback lists are emptied first, so putting the default scene in place reaches no listener.
// The UUIDs are cleared before reindexing because ReindexEntities keeps entries for entities it
// finds in the scene; the default scene's entities thus get fresh ones.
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
    // An unsaved scene has no path and is skipped. With "Assets/Old/A.zscene" open, moving
    // Assets/Old to Assets/New makes the stored path "Assets/New/A.zscene".
    auto file = m_scenePath.empty() || !project ? std::nullopt : ResolveInside(*project, m_scenePath);
    if (file && RebasePath(*file, from, to))
    {
        // The unsaved flag is passed on as it was, since moving the file changes nothing in the
        // scene.
        SetSceneStatus(m_unsavedChanges, RelativeText(*project, *file));
    }
}

void EngineSceneManager::OnMaterialReplaced(
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& previous,
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& replacement)
{
    const auto take = [&](std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
    {
        // Materials are matched by identity, not by content: another material with equal values
        // stays in place.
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
        // A modifier keeps its material behind a getter and setter, so it cannot be handed to the
        // helper by reference like the fields above.
        if (auto* modifier = dynamic_cast<MaterialValueModifier*>(behaviour.get());
            modifier != nullptr && modifier->GetMaterial() == previous)
        {
            modifier->SetMaterial(replacement);
        }
    }
    // Only a new picture is asked for. The scene is not marked changed by the swap.
    RequestRender();
}
}  // namespace ZelvarEditor::Core
