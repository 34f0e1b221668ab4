/*
 * Sorts a program's shaders by stage and derives everything a graphics pipeline needs from them:
 * stage create-infos, a merged layout and the Vulkan pipeline layout. All of this happens once in
 * the constructor, and the other methods only read the result. Reflection problems do not stop
 * construction, so a caller has to ask GetReflectionError before using the program.
 */
#include "Rasterization/SPIRVRasterizationProgram.h"

#include "Core/Shaders/ProgramKinds.h"

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// All graphics stages: every raster program's descriptors and push constants are visible to each.
constexpr VkShaderStageFlags kRasterStageFlags = VK_SHADER_STAGE_ALL_GRAPHICS;
}  // namespace

SPIRVRasterizationProgram::SPIRVRasterizationProgram(const std::vector<std::shared_ptr<SPIRVShader>>& shaders,
                                                     VkDevice device)
    : SPIRVShaderProgram(device)
{
    for (const std::shared_ptr<SPIRVShader>& shader : shaders)
    {
        VkShaderStageFlagBits stageFlag;
        switch (shader->GetStage())
        {
            case ShaderStage::Vertex:
                m_vertexShader = shader;
                stageFlag = VK_SHADER_STAGE_VERTEX_BIT;
                break;
            case ShaderStage::Geometry:
                m_geometryShader = shader;
                stageFlag = VK_SHADER_STAGE_GEOMETRY_BIT;
                break;
            case ShaderStage::Pixel:
                m_pixelShader = shader;
                stageFlag = VK_SHADER_STAGE_FRAGMENT_BIT;
                break;
            default:
                // This continues the loop, not just the switch, so a shader of another stage adds
                // neither a create-info nor reflection, and `stageFlag` is never read unset.
                continue;
        }
        // Both lists grow together, so index i means the same stage in each. The create-info holds
        // only a bare module handle and a name pointer; the shared pointers kept here hold the
        // shaders alive beside them.
        m_stageShaders.push_back(shader);
        m_stageCreateInfos.push_back(VkPipelineShaderStageCreateInfo{
            .sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
            .stage = stageFlag,
            .module = shader->GetModule(),
            .pName = shader->GetEntryName().c_str(),
            .pSpecializationInfo = nullptr,
        });
        m_layout.AddStageReflection(shader->GetReflection(), false);
    }
    // Runs after the loop because the indices have to cover the bindings of all stages together.
    m_layout.AssignDynamicOffsetIndices();
    // The sampler has to exist before the pipeline layout, which is given its handle on the next
    // statement.
    CreateSampler();
    m_pipelineLayout =
        CreatePipelineLayoutFromReflection(m_layout, m_device, kRasterStageFlags, GetSampler());
}

std::optional<ProgramPropertyList> SPIRVRasterizationProgram::BuildMaterialPropertyList() const
{
    return m_layout.BuildPropertyList();
}

std::vector<ProgramEntryPoint> SPIRVRasterizationProgram::GetEntryPoints() const
{
    std::vector<ProgramEntryPoint> entryPoints;
    // Names come from the shaders and stage bits from the create-infos, which works because the
    // two lists share their order.
    for (size_t i = 0; i < m_stageShaders.size(); ++i)
        entryPoints.push_back(ProgramEntryPoint{.name = m_stageShaders[i]->GetEntryName(),
                                                .stage = m_stageCreateInfos[i].stage});
    return entryPoints;
}

std::string SPIRVRasterizationProgram::GetReflectionError() const
{
    // Reports the first error in the order the stages were given; an empty string means that no
    // stage has one.
    for (const std::shared_ptr<SPIRVShader>& shader : m_stageShaders)
        if (!shader->GetReflection().error.empty())
            return shader->GetReflection().error;
    return {};
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization

namespace ZelvarEngine::Rendering::Vulkan
{
// Hands the program out through its base type. The result is not null even when reflection failed;
// the error is read from the program itself.
std::unique_ptr<SPIRVShaderProgram> MakeRasterizationProgram(
    const std::vector<std::shared_ptr<SPIRVShader>>& shaders, VkDevice device)
{
    return std::make_unique<Rasterization::SPIRVRasterizationProgram>(shaders, device);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
