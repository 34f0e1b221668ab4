/*
 * Loads the sample project in dependency order: shaders compile first, assets load with that
 * shader registry, and the scene manager opens the main scene with those assets. The editor camera
 * and preview material come last. The registries and the manager are returned with the scene, so
 * the caller holds every stage.
 */
#include "SampleScene.h"

#include <stdexcept>

namespace RendererBenchmarks
{
SampleScene LoadSampleScene(ZelvarEngine::Rendering::GPUDeviceManager& device,
                            const std::filesystem::path& programFolder, float aspect)
{
    namespace Core = ZelvarEditor::Core;
    const std::filesystem::path project = programFolder / "SampleProject";
    SampleScene sample;
    const std::filesystem::path editorShaders = programFolder / "Assets" / "Editor" / "Shaders";
    sample.shaders =
        std::make_shared<Core::EngineShaderRegistry>(project, device.GetShaderRegistery(), editorShaders);
    sample.shaders->CompileShadersIn(
        {programFolder / "Assets" / "Shaders", editorShaders, project / "Assets"});
    sample.assets = std::make_shared<Core::AssetRegistry>(project, sample.shaders, &device);
    sample.assets->LoadAssets();
    sample.scenes = std::make_shared<Core::EngineSceneManager>(project, sample.assets);
    if (!sample.scenes->LoadScene("Assets/Scenes/Main.zscene"))
    {
        throw std::runtime_error("the sample project's main scene did not load from " + project.string());
    }
    sample.scene = sample.scenes->GetCurrentScene();
    sample.preview = {Core::CreateEditorCamera(aspect), Core::CreatePreviewMaterial(device, *sample.shaders)};
    // A material can exist without a shader program, so the load fails here instead of returning a
    // preview that lacks one.
    if (!sample.preview.material->program)
    {
        throw std::runtime_error("the editor's preview shader is not available");
    }
    return sample;
}
}  // namespace RendererBenchmarks
