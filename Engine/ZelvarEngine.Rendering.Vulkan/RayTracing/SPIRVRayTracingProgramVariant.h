// A ray-tracing library renumbered for one pipeline: all libraries of a ray-tracing pipeline
// share one pipeline layout, so the engine's descriptors move to fixed slots of set 1 and every
// other descriptor to the next free binding of set 0, counted across the pipeline's libraries.
#pragma once

#include "Core/Shaders/SpirvModule.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
class SPIRVRayTracingProgramVariant
{
public:
    // Renumbers every copy of each descriptor of `code` (a linked library declares a shared
    // descriptor once per stage); `nextBinding` is the pipeline's set-0 counter, advanced
    // past the bindings this library takes.
    static std::shared_ptr<SPIRVRayTracingProgramVariant> Create(std::span<const uint32_t> code,
                                                                 const ShaderReflection& reflection,
                                                                 uint32_t& nextBinding, VkDevice device);

    SPIRVRayTracingProgramVariant(std::vector<uint32_t> patchedCode, VkDevice device);

    const std::vector<uint32_t>& GetCode() const { return m_module.GetCode(); }
    VkShaderModule GetModule() const { return m_module.GetModule(); }
    const ShaderReflection& GetReflection() const { return m_module.GetReflection(); }
    // One stage per kind present (the last entry of each), in the order ray generation, miss,
    // closest hit, any hit, intersection. The entry names point into this variant.
    std::vector<VkPipelineShaderStageCreateInfo> GetStageCreateInfos() const;

private:
    SpirvModule m_module;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
