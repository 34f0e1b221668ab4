// Owns one SPIR-V module of a program: a copy of its words, the Vulkan shader module made from
// them and their reflection.
#pragma once

#include "Core/ShaderReflection.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class SpirvModule
{
public:
    // Copies `size` bytes of SPIR-V.
    SpirvModule(const void* code, uint64_t size, VkDevice device);
    ~SpirvModule();

    SpirvModule(const SpirvModule&) = delete;
    SpirvModule& operator=(const SpirvModule&) = delete;

    const std::vector<uint32_t>& GetCode() const { return m_code; }
    VkShaderModule GetModule() const { return m_module; }
    const ShaderReflection& GetReflection() const { return m_reflection; }

private:
    VkDevice m_device;
    std::vector<uint32_t> m_code;
    VkShaderModule m_module = VK_NULL_HANDLE;
    ShaderReflection m_reflection;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
