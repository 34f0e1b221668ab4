/*
 * Keeps its own copy of the words and builds both the shader module and the reflection from it, so
 * the caller's bytes are not read after construction.
 */
#include "Core/SpirvModule.h"

#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan
{
// Whole words only: 10 bytes give 2 words.
SpirvModule::SpirvModule(const void* code, uint64_t size, VkDevice device)
    : m_device(device), m_code(size / sizeof(uint32_t))
{
    std::memcpy(m_code.data(), code, m_code.size() * sizeof(uint32_t));
    const VkShaderModuleCreateInfo moduleInfo{
        .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
        .codeSize = m_code.size() * sizeof(uint32_t),
        .pCode = m_code.data(),
    };
    vkCreateShaderModule(m_device, &moduleInfo, nullptr, &m_module);
    m_reflection = ReflectSpirv(m_code);
}

SpirvModule::~SpirvModule()
{
    vkDestroyShaderModule(m_device, m_module, nullptr);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
