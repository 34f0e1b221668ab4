/*
 * Builds the camera and material the editor previews a scene with, and prepares a scene while they
 * stand in for its own. The swap lasts for a single PrepareScene call: a scope object exchanges
 * the two pointers on construction and restores them on destruction, so the scene's own settings
 * survive the preview.
 */
#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <ZelvarEngine/Math/Color.h>

#include <utility>

namespace ZelvarEditor::Core
{
std::shared_ptr<ZelvarEngine::PerspectiveCamera> CreateEditorCamera(float aspect)
{
    auto transform = std::make_shared<ZelvarEngine::Transform>(
        ZelvarEngine::Vector3{-5.2f, 1.9f, -1.1f}, ZelvarEngine::Vector3{1.0f, 1.0f, 1.0f},
        ZelvarEngine::Vector3{-0.17f, -0.95f, 0.17f}, 84.0f);
    return std::make_shared<ZelvarEngine::PerspectiveCamera>(transform, 0.1f, 1000.0f, aspect, 45.0f);
}

std::shared_ptr<ZelvarEngine::Rendering::Material> CreatePreviewMaterial(
    ZelvarEngine::Rendering::GPUDeviceManager& device, const EngineShaderRegistry& shaders)
{
    const auto program = shaders.GetSharedProgram(GuidGenerator::GenerateGUIDFromString(kPreviewShaderUUID));
    auto material = device.CreateMaterialFactory()->CreateMaterial(program);
    // The material records the same UUID its program was looked up by, so the two must change
    // together.
    material->shaderUUID = GuidGenerator::GenerateGUIDFromString(kPreviewShaderUUID);
    // SetProperty writes only a property of exactly that size, and marks it changed.
    material->SetColor("color", {1.0f, 1.0f, 1.0f, 1.0f});
    material->SetFloat("ambient", 0.2f);
    material->SetFloat("diffuse", 0.5f);
    material->SetFloat("specular", 0.7f);
    return material;
}

namespace
{
// Puts the scene's own camera and global material back when it goes.
class LentPreview
{
public:
    // The exchange installs the preview pointers and keeps the old ones in one step. The scene is
    // held by reference and must outlive this object.
    LentPreview(ZelvarEngine::Scene& scene, const ScenePreview& preview)
        : m_scene(scene),
          m_ownCamera(std::exchange(scene.camera, preview.camera)),
          m_ownMaterial(std::exchange(scene.globalRayTracingMaterial, preview.material))
    {
    }
    // A copy would put the same camera and material back a second time, perhaps over later
    // changes.
    LentPreview(const LentPreview&) = delete;
    LentPreview& operator=(const LentPreview&) = delete;
    ~LentPreview()
    {
        m_scene.camera = std::move(m_ownCamera);
        m_scene.globalRayTracingMaterial = std::move(m_ownMaterial);
    }

private:
    ZelvarEngine::Scene& m_scene;
    std::shared_ptr<ZelvarEngine::Camera> m_ownCamera;
    std::shared_ptr<ZelvarEngine::Rendering::Material> m_ownMaterial;
};
}  // namespace

bool PrepareSceneWithPreview(ZelvarEngine::Rendering::GraphicContext& context,
                             const std::shared_ptr<ZelvarEngine::Scene>& scene, const ScenePreview& preview)
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before PrepareScene runs. The restore happens after the result is computed, and
    // also when an exception unwinds. The scene must not be null.
    const LentPreview lent(*scene, preview);
    return context.PrepareScene(scene);
}
}  // namespace ZelvarEditor::Core
