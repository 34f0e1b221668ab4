// How the editor previews a scene (the scene view, the command-line renderer, the frame
// benchmark): through the editor camera, with the preview material of the editor's preview shader.
#pragma once

#include <ZelvarEditor/EngineShaderRegistry.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/GPUDeviceManager.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <memory>

namespace ZelvarEditor::Core
{
// The editor's preview shader, shipped in "Assets/Editor/Shaders" beside the program.
inline constexpr const char* kPreviewShaderUUID = "467ac325-1305-45bf-8088-f45f249077db";

// The scene view's fly camera: at (-5.2, 1.9, -1.1), turned 84 degrees about
// (-0.17, -0.95, 0.17), near 0.1, far 1000, field of view 45.
std::shared_ptr<ZelvarEngine::PerspectiveCamera> CreateEditorCamera(float aspect);

// A material of the preview program with "color" (1, 1, 1, 1), "ambient" 0.2, "diffuse" 0.5 and
// "specular" 0.7, each written only where the material has that property with that size.
// The material has no program when the preview shader is not registered.
std::shared_ptr<ZelvarEngine::Rendering::Material> CreatePreviewMaterial(
    ZelvarEngine::Rendering::GPUDeviceManager& device, const EngineShaderRegistry& shaders);

// What a preview lends the scene while a context prepares it.
struct ScenePreview
{
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera;
    std::shared_ptr<ZelvarEngine::Rendering::Material> material;
};

// Prepares `context` to draw `scene` through the preview's camera and material: the context takes
// them while preparing, and the scene gets its own camera and global material back afterwards,
// also when preparing throws. Returns what the context's PrepareScene returned.
bool PrepareSceneWithPreview(ZelvarEngine::Rendering::GraphicContext& context,
                             const std::shared_ptr<ZelvarEngine::Scene>& scene, const ScenePreview& preview);
}  // namespace ZelvarEditor::Core
