// One compiled stage of a rasterization program: its module (code, shader module, reflection)
// and the entry point it exports.
#pragma once

#include "Core/Shaders/SpirvModule.h"

#include <ZelvarEngine/Rendering/Shader.h>

#include <vulkan/vulkan.h>

#include <cstdint>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
class SPIRVShader : public ZelvarEngine::Rendering::Shader
{
public:
    // Copies `size` bytes of SPIR-V, creates the shader module and reflects the copy.
    SPIRVShader(const void* code, uint64_t size, ShaderStage stage, VkDevice device, std::string entryName);

    VkShaderModule GetModule() const { return m_module.GetModule(); }
    const ShaderReflection& GetReflection() const { return m_module.GetReflection(); }
    // The entry point name the module exports (the name written in the metadata).
    const std::string& GetEntryName() const { return m_entryName; }

private:
    SpirvModule m_module;
    std::string m_entryName;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
