// Creates materials whose editable values and texture slots come from the program's reflection.
#pragma once

#include <ZelvarEngine/Rendering/Material.h>

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanMaterialFactory : public MaterialFactory
{
public:
    // The program's own material property list (SPIRVShaderProgram::BuildMaterialPropertyList);
    // programs without one offer nothing.
    std::shared_ptr<Material> CreateMaterial(const std::shared_ptr<ShaderProgram>& program) override;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
