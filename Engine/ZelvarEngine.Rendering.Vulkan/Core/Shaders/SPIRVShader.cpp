/*
 * Passes the same SPIR-V bytes to the Shader base and to the module, which supplies handle and
 * reflection.
 */
#include "Core/Shaders/SPIRVShader.h"

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
SPIRVShader::SPIRVShader(const void* code, uint64_t size, ShaderStage stage, VkDevice device,
                         std::string entryName)
    : Shader(code, size, stage), m_module(code, size, device), m_entryName(std::move(entryName))
{
}
}  // namespace ZelvarEngine::Rendering::Vulkan
