// One SPIR-V module: a copy of its words, the Vulkan shader module made from them and their
// reflection. Raster stages, compute and ray-tracing programs each hold theirs in one.
#pragma once

#include "Core/Resources/VulkanHandle.h"
#include "Core/Shaders/ShaderReflection.h"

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
    const std::vector<uint32_t>& GetCode() const { return m_code; }
    VkShaderModule GetModule() const { return m_module.Get(); }
    const ShaderReflection& GetReflection() const { return m_reflection; }

private:
    std::vector<uint32_t> m_code;
    OwnedShaderModule m_module;
    ShaderReflection m_reflection;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
