#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <ZelvarEngine/Math/Color.h>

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
    material->shaderUUID = GuidGenerator::GenerateGUIDFromString(kPreviewShaderUUID);
    // SetProperty writes only a property of exactly that size, and marks it changed.
    material->SetColor("color", {1.0f, 1.0f, 1.0f, 1.0f});
    material->SetFloat("ambient", 0.2f);
    material->SetFloat("diffuse", 0.5f);
    material->SetFloat("specular", 0.7f);
    return material;
}
}  // namespace ZelvarEditor::Core
