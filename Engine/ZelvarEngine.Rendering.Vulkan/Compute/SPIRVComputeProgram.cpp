#include "Compute/SPIRVComputeProgram.h"

namespace ZelvarEngine::Rendering::Vulkan::Compute
{
SPIRVComputeProgram::SPIRVComputeProgram(const void* code, uint64_t size, VkDevice device)
    : SPIRVShaderProgram(device), m_module(code, size, device)
{
    const ShaderReflection& reflection = m_module.GetReflection();
    m_layout.AddStageReflection(reflection, false);
    m_layout.AssignDynamicOffsetIndices();
    CreateSampler();
    if (!reflection.entryPoints.empty())
        m_entryName = reflection.entryPoints.front().name;
    m_stageCreateInfo = VkPipelineShaderStageCreateInfo{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
        .stage = VK_SHADER_STAGE_COMPUTE_BIT,
        .module = m_module.GetModule(),
        .pName = m_entryName.c_str(),
        .pSpecializationInfo = nullptr,
    };
    m_setLayouts.resize(m_layout.GetSetCount());
    CreatePipelineLayoutFromReflection(m_layout, m_device, VK_SHADER_STAGE_COMPUTE_BIT, m_sampler,
                                       m_pipelineLayout, m_setLayouts);
}

SPIRVComputeProgram::~SPIRVComputeProgram()
{
    vkDestroyPipelineLayout(m_device, m_pipelineLayout, nullptr);
    for (VkDescriptorSetLayout setLayout : m_setLayouts)
        vkDestroyDescriptorSetLayout(m_device, setLayout, nullptr);
}

std::vector<ProgramEntryPoint> SPIRVComputeProgram::GetEntryPoints() const
{
    return {ProgramEntryPoint{.name = m_entryName, .stage = VK_SHADER_STAGE_COMPUTE_BIT}};
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Compute
