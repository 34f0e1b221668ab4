// The editor application: picks the project folder, loads the renderer, and owns the
// shader registry, asset registry, open scene, selection and the list of unsaved assets for the
// editor's lifetime.
#pragma once

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEditor/GraphicsApi.h>
#include <ZelvarEditor/SelectionManager.h>
#include <ZelvarEditor/UnsavedAssets.h>

#include <ZelvarEngine/Rendering/GPUDeviceManager.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace ZelvarEditor::Core
{
struct ApplicationConfig
{
    std::string applicationDirectory;  // the folder of the running program: renderer, "Assets/Editor/Shaders"
    int32_t graphicApi = Vulkan;       // a GraphicApi
};

class EngineApplication
{
public:
    // The single application, set by CreateEngineApplication. It stays valid after
    // ShutDownApplication, so late unregistrations of callbacks are harmless.
    static EngineApplication* m_appInstance;

    EngineApplication(const ApplicationConfig& config, const std::string& projectPath);
    ~EngineApplication();
    EngineApplication(const EngineApplication&) = delete;
    EngineApplication& operator=(const EngineApplication&) = delete;

    // Start-up stages, in this order.
    // Compiles the shaders beside the program ("Assets/Shaders", "Assets/Editor/Shaders") and the project's.
    void CompileShaders();
    void LoadAssets();
    // Opens the scene at `path` (relative to the project); an empty path opens the default scene.
    void LoadScene(const std::string& path);
    // Releases the scene, assets and GPU handles; the objects stay usable.
    void ShutDownApplication();
    // Applies edits saved to disk since the last call: shaders whose source or metadata changed are
    // recompiled, models re-imported with their import settings, textures and materials reloaded;
    // then the scene manager is asked for a render. Call on the GUI thread, e.g. from a timer, and
    // after an inspector saved a metadata file. Files written less than `settle` ago may still be
    // half-written by another program and wait for a later call. Returns true when changes wait:
    // such files, or everything while an import or another call runs (a caller handling events
    // during a long import may call again).
    bool ProcessAssetChanges(std::chrono::milliseconds settle = {});
    // True while an import or ProcessAssetChanges runs.
    bool IsApplyingAssetChanges() const;

    // The renderer for the configured API; null (after a logged error) when the renderer
    // library is missing or its device could not be created.
    ZelvarEngine::Rendering::GPUDeviceManager* GetGPUApplication() const;
    std::shared_ptr<AssetRegistry> GetAssetManager() const { return m_assetRegistry; }
    std::shared_ptr<SelectionManager> GetSelectionManager() const { return m_selectionManager; }
    std::shared_ptr<EngineSceneManager> GetSceneManager() const { return m_sceneManager; }
    std::shared_ptr<EngineShaderRegistry> GetShaderRegistry() const { return m_shaderRegistry; }
    std::shared_ptr<UnsavedAssets> GetUnsavedAssets() const { return m_unsavedAssets; }
    // The project's root folder, without a trailing separator.
    const std::string& GetProjectPath() const { return m_projectPath; }
    const ApplicationConfig& GetConfig() const { return m_config; }

private:
    ApplicationConfig m_config;
    std::string m_projectPath;
    ZelvarEngine::Rendering::GPUDeviceManager* m_device = nullptr;
    std::shared_ptr<EngineShaderRegistry> m_shaderRegistry;
    std::shared_ptr<AssetRegistry> m_assetRegistry;
    std::shared_ptr<EngineSceneManager> m_sceneManager;
    std::shared_ptr<SelectionManager> m_selectionManager;
    std::shared_ptr<UnsavedAssets> m_unsavedAssets;
    bool m_applyingChanges = false;
};

// Creates the single application (replacing a previous one). `projectPath` chooses the
// project folder; when empty: $ZELVAR_PROJECT, else the working directory if it has an
// "Assets" folder, else "SampleProject" beside the program.
EngineApplication* CreateEngineApplication(const ApplicationConfig& config, const std::string& projectPath);

// Shortcuts to the services of EngineApplication::m_appInstance (null / empty without one).
ZelvarEngine::Rendering::GPUDeviceManager* GetGPUApplication();
std::shared_ptr<AssetRegistry> GetAssetManager();
std::shared_ptr<SelectionManager> GetSelectionManager();
std::shared_ptr<EngineSceneManager> GetSceneManager();
std::shared_ptr<EngineShaderRegistry> GetShaderRegistry();
std::shared_ptr<UnsavedAssets> GetUnsavedAssets();
std::string GetProjectPath();
}  // namespace ZelvarEditor::Core
