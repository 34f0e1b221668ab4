#include "Compute/SPIRVComputeProgram.h"

#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan::Compute
{
SPIRVComputeProgram::SPIRVComputeProgram(const void* code, uint64_t size, VkDevice device)
    : SPIRVShaderProgram(device), m_code(size / sizeof(uint32_t))
{
    std::memcpy(m_code.data(), code, m_code.size() * sizeof(uint32_t));
    const VkShaderModuleCreateInfo moduleInfo{
        .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
        .codeSize = m_code.size() * sizeof(uint32_t),
        .pCode = m_code.data(),
    };
    vkCreateShaderModule(m_device, &moduleInfo, nullptr, &m_module);
    m_reflection = ReflectSpirv(m_code);

    m_layout.AddStageReflection(m_reflection, false);
    m_layout.AssignDynamicOffsetIndices();
    CreateSampler();
    if (!m_reflection.entryPoints.empty())
        m_entryName = m_reflection.entryPoints.front().name;
    m_stageCreateInfo = VkPipelineShaderStageCreateInfo{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
        .stage = VK_SHADER_STAGE_COMPUTE_BIT,
        .module = m_module,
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
    vkDestroyShaderModule(m_device, m_module, nullptr);
}

std::vector<ProgramEntryPoint> SPIRVComputeProgram::GetEntryPoints() const
{
    return {ProgramEntryPoint{.name = m_entryName, .stage = VK_SHADER_STAGE_COMPUTE_BIT}};
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Compute
