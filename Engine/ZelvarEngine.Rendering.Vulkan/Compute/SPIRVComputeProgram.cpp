/*
 * Builds a compute program entirely in its constructor: the module supplies the reflection, the
 * reflection fills the inherited layout, and the pipeline layout is made from that.
 * MakeComputeProgram hands the result out as the base type.
 */
#include "Compute/SPIRVComputeProgram.h"

#include "Core/Shaders/ProgramKinds.h"

namespace ZelvarEngine::Rendering::Vulkan::Compute
{
SPIRVComputeProgram::SPIRVComputeProgram(const void* code, uint64_t size, VkDevice device)
    : SPIRVShaderProgram(device), m_module(code, size, device)
{
    const ShaderReflection& reflection = m_module.GetReflection();
    m_layout.AddStageReflection(reflection, false);
    m_layout.AssignDynamicOffsetIndices();
    CreateSampler();
    // Without a reflected entry point the name keeps its earlier value. It must be settled before
    // the stage info below, which stores a pointer to its characters.
    if (!reflection.entryPoints.empty())
        m_entryName = reflection.entryPoints.front().name;
    m_stageCreateInfo = VkPipelineShaderStageCreateInfo{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
        .stage = VK_SHADER_STAGE_COMPUTE_BIT,
        .module = m_module.GetModule(),
        .pName = m_entryName.c_str(),
        .pSpecializationInfo = nullptr,
    };
    m_pipelineLayout =
        CreatePipelineLayoutFromReflection(m_layout, m_device, VK_SHADER_STAGE_COMPUTE_BIT, GetSampler());
}

std::vector<ProgramEntryPoint> SPIRVComputeProgram::GetEntryPoints() const
{
    return {ProgramEntryPoint{.name = m_entryName, .stage = VK_SHADER_STAGE_COMPUTE_BIT}};
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Compute

namespace ZelvarEngine::Rendering::Vulkan
{
std::unique_ptr<SPIRVShaderProgram> MakeComputeProgram(std::span<const uint32_t> code, VkDevice device)
{
    // The constructor takes bytes, not words: four 32-bit words are passed as 16.
    return std::make_unique<Compute::SPIRVComputeProgram>(code.data(), code.size_bytes(), device);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
