// A ray-tracing library: one module with several entry points (ray generation, miss, hits)
// and the fields of its shader record. Pipelines are built from several libraries together,
// so the program has no pipeline layout or sampler of its own.
#pragma once

#include "Core/Shaders/SPIRVShaderProgram.h"
#include "Core/Shaders/SpirvModule.h"
#include "RayTracing/SPIRVRayTracingProgramVariant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
struct ShaderRecordField
{
    std::string name;
    int32_t offset = 0;  // bytes after the group handle
    int32_t size = 0;
};

class SPIRVRayTracingProgram : public SPIRVShaderProgram
{
public:
    // Copies `size` bytes of SPIR-V.
    SPIRVRayTracingProgram(const void* code, uint64_t size, VkDevice device);
    ~SPIRVRayTracingProgram() override;

    ProgramType GetProgramType() const override { return ProgramType::RayTracing; }
    std::vector<ProgramEntryPoint> GetEntryPoints() const override;
    std::string GetReflectionError() const override { return m_module.GetReflection().error; }
    // The layout's values and textures followed by the shader-record fields.
    std::optional<ProgramPropertyList> BuildMaterialPropertyList() const override;

    const std::vector<uint32_t>& GetCode() const { return m_module.GetCode(); }
    VkShaderModule GetModule() const { return m_module.GetModule(); }
    const ShaderReflection& GetReflection() const { return m_module.GetReflection(); }

    // The library's entry point of each kind (the last one reflected), or null.
    const ReflectedEntryPoint* GetRayGenerationEntry() const { return Entry(m_rayGeneration); }
    const ReflectedEntryPoint* GetMissEntry() const { return Entry(m_miss); }
    const ReflectedEntryPoint* GetClosestHitEntry() const { return Entry(m_closestHit); }
    bool HasHitShader() const { return m_closestHit >= 0 || m_anyHit >= 0 || m_intersection >= 0; }

    // Null when the library declares no shader record.
    const ReflectedBlock* GetShaderRecordBlock() const
    {
        const std::optional<ReflectedBlock>& block = m_module.GetReflection().shaderRecordBlock;
        return block ? &*block : nullptr;
    }
    // Bytes of the shader record after the handle: up to the end of the last field.
    uint32_t GetShaderRecordSize() const;
    // This library renumbered for a pipeline whose set-0 bindings so far end at `nextBinding`.
    std::shared_ptr<SPIRVRayTracingProgramVariant> CreateVariant(uint32_t& nextBinding) const
    {
        return SPIRVRayTracingProgramVariant::Create(GetCode(), GetReflection(), nextBinding, m_device);
    }

    std::vector<ShaderRecordField> shaderRecordFields;

private:
    const ReflectedEntryPoint* Entry(int index) const
    {
        return index < 0 ? nullptr : &m_module.GetReflection().entryPoints[index];
    }

    SpirvModule m_module;
    int m_rayGeneration = -1;  // indexes into the reflected entry points
    int m_miss = -1;
    int m_closestHit = -1;
    int m_anyHit = -1;
    int m_intersection = -1;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
