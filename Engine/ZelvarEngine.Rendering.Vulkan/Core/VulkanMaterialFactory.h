// Creates materials whose editable values and texture slots come from the program's reflection.
#pragma once

#include <ZelvarEngine/Rendering/Material.h>

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanMaterialFactory : public MaterialFactory
{
public:
    // Rasterization programs offer their push-constant values and textures; ray-tracing
    // programs also their shader-record fields; other programs offer nothing.
    std::shared_ptr<Material> CreateMaterial(const std::shared_ptr<ShaderProgram>& program) override;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
