#include "Core/VulkanMaterialFactory.h"

#include "Rasterization/SPIRVRasterizationProgram.h"
#include "RayTracing/SPIRVRayTracingProgram.h"

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
ProgramPropertyList RayTracingPropertyList(const RayTracing::SPIRVRayTracingProgram& program)
{
    ProgramPropertyList list = program.GetLayout().BuildPropertyList();
    for (const RayTracing::ShaderRecordField& field : program.shaderRecordFields)
    {
        if (!IsEngineName(field.name))
        {
            list.uniforms.push_back({field.name, 0, field.size});
        }
    }
    int32_t index = 0;
    for (UniformProperty& uniform : list.uniforms)
    {
        uniform.index = index++;
    }
    return list;
}
}  // namespace

std::shared_ptr<Material> VulkanMaterialFactory::CreateMaterial(const std::shared_ptr<ShaderProgram>& program)
{
    if (const auto raster = std::dynamic_pointer_cast<Rasterization::SPIRVRasterizationProgram>(program))
    {
        return std::make_shared<Material>(program, raster->GetLayout().BuildPropertyList());
    }
    if (const auto rayTracing = std::dynamic_pointer_cast<RayTracing::SPIRVRayTracingProgram>(program))
    {
        return std::make_shared<Material>(program, RayTracingPropertyList(*rayTracing));
    }
    return std::make_shared<Material>(program);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
