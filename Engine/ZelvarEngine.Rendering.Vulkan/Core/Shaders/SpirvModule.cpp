/*
 * Copies the bytes into aligned 32-bit words first, because both the Vulkan module and the
 * reflection are made from that copy.
 */
#include "Core/Shaders/SpirvModule.h"

#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan
{
SpirvModule::SpirvModule(const void* code, uint64_t size, VkDevice device) : m_code(size / sizeof(uint32_t))
{
    // A trailing partial word is dropped: 10 bytes give 2 words, so 8 are copied.
    std::memcpy(m_code.data(), code, m_code.size() * sizeof(uint32_t));
    const VkShaderModuleCreateInfo moduleInfo{
        .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
        .codeSize = m_code.size() * sizeof(uint32_t),
        .pCode = m_code.data(),
    };
    m_module = MakeOwned<OwnedShaderModule>(vkCreateShaderModule, device, moduleInfo);
    m_reflection = ReflectSpirv(m_code);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
