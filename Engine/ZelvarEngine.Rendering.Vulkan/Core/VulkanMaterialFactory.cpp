/*
 * Creates a material from a program, with the property list the program builds if there is one.
 */
#include "Core/VulkanMaterialFactory.h"

#include "Core/Shaders/SPIRVShaderProgram.h"

#include <optional>

namespace ZelvarEngine::Rendering::Vulkan
{
std::shared_ptr<Material> VulkanMaterialFactory::CreateMaterial(const std::shared_ptr<ShaderProgram>& program)
{
    // A null program or one of another type casts to null and takes the plain path.
    const auto spirvProgram = std::dynamic_pointer_cast<SPIRVShaderProgram>(program);
    const std::optional<ProgramPropertyList> properties =
        spirvProgram ? spirvProgram->BuildMaterialPropertyList() : std::nullopt;
    return properties ? std::make_shared<Material>(program, *properties)
                      : std::make_shared<Material>(program);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
