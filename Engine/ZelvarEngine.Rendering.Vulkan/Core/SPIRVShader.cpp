/*
 * Builds a shader module and its reflection from the same SPIR-V bytes, those held by the Shader
 * base, and destroys the module with the object.
 */
#include "Core/SPIRVShader.h"

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
SPIRVShader::SPIRVShader(const void* code, uint64_t size, ShaderStage stage, VkDevice device,
                         std::string entryName)
    : Shader(code, size, stage), m_device(device), m_entryName(std::move(entryName))
{
    const auto* words = reinterpret_cast<const uint32_t*>(GetCode().data());
    const VkShaderModuleCreateInfo moduleInfo{
        .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
        .codeSize = GetCode().size(),
        .pCode = words,
    };
    vkCreateShaderModule(m_device, &moduleInfo, nullptr, &m_module);
    // Reflection counts 32-bit words while codeSize above counts bytes: 64 bytes are 16 words.
    m_reflection = ReflectSpirv({words, GetCode().size() / sizeof(uint32_t)});
}

SPIRVShader::~SPIRVShader()
{
    // The device must still exist here; a null module is ignored by Vulkan.
    vkDestroyShaderModule(m_device, m_module, nullptr);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
