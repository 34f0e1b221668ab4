#include <ZelvarEditor/EngineApplication.h>

#include "Platform/RendererLibrary.h"
#include "ProjectLocation.h"
#include "ScopedFlag.h"

#include <ZelvarEngine/Logging/Logger.h>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

EngineApplication* EngineApplication::m_appInstance = nullptr;

namespace
{
std::unique_ptr<EngineApplication>& ApplicationHolder()
{
    static std::unique_ptr<EngineApplication> application;
    return application;
}

// What ships beside the program: the renderer's built-in shaders and the editor's own.
std::filesystem::path ProgramAssets(const ApplicationConfig& config)
{
    return std::filesystem::path(config.applicationDirectory) / "Assets";
}
}  // namespace

EngineApplication::EngineApplication(const ApplicationConfig& config, const std::string& projectPath)
    : m_config(config), m_projectPath(ChooseProjectPath(projectPath, config.applicationDirectory).string())
{
    if (m_config.graphicApi != Vulkan)
    {
        Logger::LogWarning("DirectX 12 is not available on this platform; using Vulkan.");
        m_config.graphicApi = Vulkan;
    }
    Logger::Log("Project: " + m_projectPath);
    m_device = RendererLibrary::LoadVulkanRenderer(m_config.applicationDirectory);
    m_shaderRegistry = std::make_shared<EngineShaderRegistry>(
        m_projectPath, m_device != nullptr ? m_device->GetShaderRegistery() : nullptr,
        ProgramAssets(m_config) / "Editor" / "Shaders");
    m_assetRegistry = std::make_shared<AssetRegistry>(m_projectPath, m_shaderRegistry, m_device);
    m_sceneManager = std::make_shared<EngineSceneManager>(m_projectPath, m_assetRegistry);
    m_selectionManager = std::make_shared<SelectionManager>();
    m_unsavedAssets = std::make_shared<UnsavedAssets>();
    // What the editor loads again from disk shows in the scene view at once. The registries may
    // outlive this application (their users hold them), so the calls hold the scene manager weakly.
    const auto requestRender = [scenes = std::weak_ptr<EngineSceneManager>(m_sceneManager)]
    {
        if (const auto alive = scenes.lock())
        {
            alive->RequestRender();
        }
    };
    m_assetRegistry->RegisterAssetReloadedCallback([requestRender](const auto& /*file*/)
                                                   { requestRender(); });
    m_shaderRegistry->RegisterShaderCompiledCallback([requestRender](const auto& /*entry*/)
                                                     { requestRender(); });
}

EngineApplication::~EngineApplication()
{
    if (m_appInstance == this)
    {
        m_appInstance = nullptr;
    }
}

void EngineApplication::CompileShaders()
{
    // The renderer's built-in programs (a project's global ray-tracing material uses one) and the
    // editor's preview shader ship beside the program, so every project has them.
    const std::filesystem::path programAssets = ProgramAssets(m_config);
    m_shaderRegistry->CompileShadersIn({programAssets / "Shaders", programAssets / "Editor" / "Shaders",
                                        std::filesystem::path(m_projectPath) / "Assets"});
}

void EngineApplication::LoadAssets()
{
    m_assetRegistry->LoadAssets();
}

void EngineApplication::LoadScene(const std::string& path)
{
    if (!m_sceneManager->LoadScene(path) && !path.empty())
    {
        Logger::LogWarning("Opened the default scene instead of " + path + ".");
    }
}

bool EngineApplication::ProcessAssetChanges(std::chrono::milliseconds settle)
{
    if (IsApplyingAssetChanges())
    {
        // The import's own files are not registered yet, and a compile or re-import started from
        // a running one would change the registries under it: the next call picks changes up.
        return true;
    }
    const ScopedFlag applying(m_applyingChanges);
    bool unsettled = false;
    const auto recompiled = m_shaderRegistry->RecompileChangedShaders(settle, &unsettled);
    unsettled |= m_assetRegistry->ProcessChanges(recompiled, settle);
    return unsettled;
}

bool EngineApplication::IsApplyingAssetChanges() const
{
    return m_applyingChanges || m_assetRegistry->IsImporting();
}

void EngineApplication::ShutDownApplication()
{
    m_sceneManager->ShutDown();
    m_unsavedAssets->Clear();
    m_assetRegistry->Clear();
    m_shaderRegistry->Clear();
}

ZelvarEngine::Rendering::GPUDeviceManager* EngineApplication::GetGPUApplication() const
{
    return m_device;
}

EngineApplication* CreateEngineApplication(const ApplicationConfig& config, const std::string& projectPath)
{
    auto& holder = ApplicationHolder();
    holder.reset();
    holder = std::make_unique<EngineApplication>(config, projectPath);
    EngineApplication::m_appInstance = holder.get();
    return holder.get();
}

namespace
{
// What `getter` gives on the current application; empty without one.
template <typename Result>
Result FromApplication(Result (EngineApplication::*getter)() const)
{
    const EngineApplication* application = EngineApplication::m_appInstance;
    return application != nullptr ? (application->*getter)() : Result{};
}
}  // namespace

ZelvarEngine::Rendering::GPUDeviceManager* GetGPUApplication()
{
    return FromApplication(&EngineApplication::GetGPUApplication);
}

std::shared_ptr<AssetRegistry> GetAssetManager()
{
    return FromApplication(&EngineApplication::GetAssetManager);
}

std::shared_ptr<SelectionManager> GetSelectionManager()
{
    return FromApplication(&EngineApplication::GetSelectionManager);
}

std::shared_ptr<EngineSceneManager> GetSceneManager()
{
    return FromApplication(&EngineApplication::GetSceneManager);
}

std::shared_ptr<EngineShaderRegistry> GetShaderRegistry()
{
    return FromApplication(&EngineApplication::GetShaderRegistry);
}

std::shared_ptr<UnsavedAssets> GetUnsavedAssets()
{
    return FromApplication(&EngineApplication::GetUnsavedAssets);
}

std::string GetProjectPath()
{
    return EngineApplication::m_appInstance != nullptr ? EngineApplication::m_appInstance->GetProjectPath()
                                                       : std::string();
}
}  // namespace ZelvarEditor::Core
