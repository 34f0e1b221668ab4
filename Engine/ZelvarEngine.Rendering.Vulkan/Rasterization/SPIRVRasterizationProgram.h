// A rasterization program: vertex, optional geometry and pixel stages with one pipeline layout.
#pragma once

#include "Core/Shaders/SPIRVShader.h"
#include "Core/Shaders/SPIRVShaderProgram.h"

#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
class SPIRVRasterizationProgram : public SPIRVShaderProgram
{
public:
    // Takes the stages in the given order; shaders of other stages are skipped.
    SPIRVRasterizationProgram(const std::vector<std::shared_ptr<SPIRVShader>>& shaders, VkDevice device);

    ProgramType GetProgramType() const override { return ProgramType::Rasterization; }
    std::vector<ProgramEntryPoint> GetEntryPoints() const override;
    std::string GetReflectionError() const override;
    // The layout's push-constant values and textures.
    std::optional<ProgramPropertyList> BuildMaterialPropertyList() const override;

    // One create-info per present stage, in the order the shaders were given.
    const std::vector<VkPipelineShaderStageCreateInfo>& GetStageCreateInfos() const
    {
        return m_stageCreateInfos;
    }
    VkPipelineLayout GetPipelineLayout() const { return m_pipelineLayout.pipelineLayout.Get(); }
    // Index = set number.
    const std::vector<VkDescriptorSetLayout>& GetSetLayouts() const
    {
        return m_pipelineLayout.setLayoutHandles;
    }

    const std::shared_ptr<SPIRVShader>& GetVertexShader() const { return m_vertexShader; }
    const std::shared_ptr<SPIRVShader>& GetGeometryShader() const { return m_geometryShader; }
    const std::shared_ptr<SPIRVShader>& GetPixelShader() const { return m_pixelShader; }

private:
    std::shared_ptr<SPIRVShader> m_vertexShader;
    std::shared_ptr<SPIRVShader> m_geometryShader;
    std::shared_ptr<SPIRVShader> m_pixelShader;
    std::vector<std::shared_ptr<SPIRVShader>> m_stageShaders;  // in stage create-info order
    std::vector<VkPipelineShaderStageCreateInfo> m_stageCreateInfos;
    PipelineLayoutObjects m_pipelineLayout;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
