// The sample project's main scene, loaded through the editor core onto a given renderer, with
// the editor camera and preview material that the scene view prepares it with.
#pragma once

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/EngineShaderRegistry.h>

#include <ZelvarEngine/Rendering/GPUDeviceManager.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <filesystem>
#include <memory>

namespace RendererBenchmarks
{
struct SampleScene
{
    std::shared_ptr<ZelvarEditor::Core::EngineShaderRegistry> shaders;
    std::shared_ptr<ZelvarEditor::Core::AssetRegistry> assets;
    std::shared_ptr<ZelvarEditor::Core::EngineSceneManager> scenes;
    std::shared_ptr<ZelvarEngine::Scene> scene;
    ZelvarEditor::Core::ScenePreview preview;
};

// `programFolder` holds the shipped shaders and the "SampleProject" folder. Throws when the
// scene or the preview shader cannot be loaded.
SampleScene LoadSampleScene(ZelvarEngine::Rendering::GPUDeviceManager& device,
                            const std::filesystem::path& programFolder, float aspect);
}  // namespace RendererBenchmarks
