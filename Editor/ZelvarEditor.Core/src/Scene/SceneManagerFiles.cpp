/*
 * Creates, opens and saves scene files inside the project folder. Paths are checked first, by
 * SceneFileOf for existing scenes and NewSceneFileOf for new ones, and the private WriteScene then
 * puts the scene on disk. Loading reads into a temporary LoadedScene and passes it to OpenScene
 * only on success, so a failed load leaves the open scene as it was. The current path is kept
 * relative to the project and, like the unsaved flag, changes only after a save has succeeded.
 */
#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/NameRules.h>

#include "Files/AssetMetadata.h"
#include "Files/AssetPaths.h"
#include "Scene/SceneSerializer.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <system_error>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

std::string EngineSceneManager::GetCurrentScenePath() const
{
    return m_scenePath;
}

// `action` is a verb placed in the message, as in "Cannot save scene ...". The error is logged in
// any case; `error` may be null for callers that need no text.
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
    // The folder error is not checked here: if the folder is missing, SaveToFile fails and reports
    // it.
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
    // Work is done on a copy of the path, so a failed save does not leave the scene with the name
    // of a file that was never written.
    std::string path = m_scenePath;
    if (path.empty())
    {
        // The default scene has no file yet: give it the first free "Untitled" name.
        for (int n = 0; path.empty() || std::filesystem::exists(m_projectPath / path); ++n)
        {
            // If Untitled_0.zscene exists, the next round tries Untitled_1.zscene, and so on. The
            // empty path makes the first round run.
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
    // Marks the scene as saved and, for a scene that had no file, takes over the new path.
    SetSceneStatus(false, path);
    return true;
}

// Gives the scene as a stream without touching the disk, the path or the unsaved flag.
// OpenUnsavedScene can take such a stream back.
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
    // The path is checked before the stream is read, but the file need not exist. An empty path is
    // allowed and stands for a scene never saved.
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
    // This must follow OpenScene, which resets the unsaved flag. The recovered content is not in
    // the scene's file, so the user still has to save it.
    MarkSceneChanged();
    return true;
}

bool EngineSceneManager::LoadScene(const std::string& path)
{
    // An empty path opens a new default scene, which has no file until it is saved.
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
    // Either step may fail and fill `error`; a file that cannot be loaded is not parsed. Nothing
    // of the open scene has been touched yet.
    if (!stream.LoadFromFile(*file, &error) || !ReadScene(stream, m_assets.get(), loaded, error))
    {
        Logger::LogError("Failed to open scene " + file->string() + ": " + error);
        return false;
    }
    for (const std::string& warning : loaded.warnings)
    {
        Logger::LogWarning("Scene " + file->string() + ": " + warning);
    }
    // The resolved project folder is used as the base because the file was resolved as well; both
    // must have the same form to give a relative path such as "Assets/Level.zscene".
    OpenScene(loaded.scene, std::move(loaded.entityIds), std::move(loaded.pendingReferences),
              RelativeText(ResolveInside(m_projectPath, ".").value_or(m_projectPath), *file));
    return true;
}

// Checks the scene's name, then the place, ending and name of its file, and last that the file is
// not there yet. The first broken rule is logged and returned as text, and nothing is created on
// disk.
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
    // `path` is relative to the project, not to Assets: "Assets/A.zscene" passes, while
    // "Other/A.zscene" is refused. The test below also refuses the Assets folder itself.
    const auto file = assets ? ResolveInside(*assets, (m_projectPath / path).string()) : std::nullopt;
    if (!file || *file == *assets)
    {
        return refuse("scenes must lie inside the project's Assets folder.");
    }
    if (LowerExtension(*file) != ".zscene")
    {
        return refuse("a scene file ends in \".zscene\".");
    }
    // The scene's name was checked above, but the file may be called something else, so its stem
    // has to pass the rule for names too.
    if (const std::string refusal = NameRefusal(file->stem().string(), file->extension().string());
        !refusal.empty())
    {
        return refuse("its file name breaks the rule for names: " + refusal + ".");
    }
    std::error_code existsError;
    // The error code keeps a failed query from throwing. An existing file is refused, so creating
    // or saving under a new name does not replace another scene.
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
    // The file is written before the scene is opened, so if writing fails the current scene stays
    // open.
    if (!WriteScene(*file, name, *scene, {}, {}, nullptr))
    {
        return false;
    }
    Logger::Log("Created scene " + file->string());
    const std::string relative =
        RelativeText(ResolveInside(m_projectPath, ".").value_or(m_projectPath), *file);
    // Without `open` the new scene exists only as a file, and the current scene keeps its state
    // and unsaved changes.
    if (open)
    {
        OpenScene(scene, {}, {}, relative);
    }
    return true;
}

// The open scene moves to the new file: after success, SaveCurrentScene writes there and the
// earlier file keeps its last saved content.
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

// Replaces the open scene without asking about unsaved changes, so callers must settle that first.
void EngineSceneManager::OpenScene(std::shared_ptr<ZelvarEngine::Scene> scene, EntityIds entityIds,
                                   PendingReferences pending, std::string path)
{
    m_scene = std::move(scene);
    m_entityIds = std::move(entityIds);
    // Needs the new scene and its UUIDs in place: it keeps those read from the file, drops those
    // of entities not in the scene and generates the missing ones.
    ReindexEntities();
    m_pendingReferences = std::move(pending);
    m_scenePath = std::move(path);
    // The flag is set directly because SetSceneStatus stays silent when nothing differs, while
    // opening a scene must reach the status listeners each time. All fields are set before the
    // first callback, so listeners find the new scene complete.
    m_unsavedChanges = false;
    m_sceneLoaded.Invoke(m_scene);
    m_entityListChanged.Invoke();
    m_sceneStatusChanged.Invoke();
}
}  // namespace ZelvarEditor::Core
