// A compute program: one module with its stage create-info and pipeline layout.
#pragma once

#include "Core/Shaders/SPIRVShaderProgram.h"
#include "Core/Shaders/SpirvModule.h"

#include <cstdint>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Compute
{
// Keeps a compute module together with the stage info and layouts a pipeline is created from. The
// constructor fills every member, and the getters only hand out references or handles to them, so
// what they return must not outlive the program.
class SPIRVComputeProgram : public SPIRVShaderProgram
{
public:
    // Copies `size` bytes of SPIR-V.
    SPIRVComputeProgram(const void* code, uint64_t size, VkDevice device);

    ProgramType GetProgramType() const override { return ProgramType::Compute; }
    std::vector<ProgramEntryPoint> GetEntryPoints() const override;
    std::string GetReflectionError() const override { return m_module.GetReflection().error; }

    const std::vector<uint32_t>& GetCode() const { return m_module.GetCode(); }
    VkShaderModule GetModule() const { return m_module.GetModule(); }
    const ShaderReflection& GetReflection() const { return m_module.GetReflection(); }
    const VkPipelineShaderStageCreateInfo& GetStageCreateInfo() const { return m_stageCreateInfo; }
    VkPipelineLayout GetPipelineLayout() const { return m_pipelineLayout.pipelineLayout.Get(); }
    // Index = set number.
    const std::vector<VkDescriptorSetLayout>& GetSetLayouts() const
    {
        return m_pipelineLayout.setLayoutHandles;
    }

private:
    SpirvModule m_module;
    // Its `pName` points into `m_entryName`, so changing that string, or copying this struct
    // beyond the program's life, leaves the pointer dangling.
    VkPipelineShaderStageCreateInfo m_stageCreateInfo{};
    std::string m_entryName;
    // Declared after the module, so it is destroyed first.
    PipelineLayoutObjects m_pipelineLayout;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Compute
