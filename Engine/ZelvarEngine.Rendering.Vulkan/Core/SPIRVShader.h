// One compiled stage of a rasterization program: its code, shader module and reflection.
#pragma once

#include "Core/ShaderReflection.h"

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
    ~SPIRVShader() override;

    SPIRVShader(const SPIRVShader&) = delete;
    SPIRVShader& operator=(const SPIRVShader&) = delete;

    VkShaderModule GetModule() const { return m_module; }
    const ShaderReflection& GetReflection() const { return m_reflection; }
    // The entry point name the module exports (the name written in the metadata).
    const std::string& GetEntryName() const { return m_entryName; }

private:
    VkDevice m_device;
    VkShaderModule m_module = VK_NULL_HANDLE;
    ShaderReflection m_reflection;
    std::string m_entryName;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
