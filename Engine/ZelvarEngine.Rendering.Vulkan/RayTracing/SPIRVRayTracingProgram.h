// A ray-tracing library: one module with several entry points (ray generation, miss, hits)
// and the fields of its shader record. Pipelines are built from several libraries together,
// so the program has no pipeline layout or sampler of its own.
#pragma once

#include "Core/SPIRVShaderProgram.h"
#include "Core/ShaderReflection.h"

#include <cstdint>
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
    std::string GetReflectionError() const override { return m_reflection.error; }

    const std::vector<uint32_t>& GetCode() const { return m_code; }
    VkShaderModule GetModule() const { return m_module; }
    const ShaderReflection& GetReflection() const { return m_reflection; }

    // The library's entry point of each kind (the last one reflected), or null.
    const ReflectedEntryPoint* GetRayGenerationEntry() const { return Entry(m_rayGeneration); }
    const ReflectedEntryPoint* GetMissEntry() const { return Entry(m_miss); }
    const ReflectedEntryPoint* GetClosestHitEntry() const { return Entry(m_closestHit); }
    const ReflectedEntryPoint* GetAnyHitEntry() const { return Entry(m_anyHit); }
    const ReflectedEntryPoint* GetIntersectionEntry() const { return Entry(m_intersection); }
    bool HasHitShader() const { return m_closestHit >= 0 || m_anyHit >= 0 || m_intersection >= 0; }

    // Null when the library declares no shader record.
    const ReflectedBlock* GetShaderRecordBlock() const
    {
        return m_reflection.shaderRecordBlock ? &*m_reflection.shaderRecordBlock : nullptr;
    }
    // Bytes of the shader record after the handle: up to the end of the last field.
    uint32_t GetShaderRecordSize() const;

    std::vector<ShaderRecordField> shaderRecordFields;

private:
    const ReflectedEntryPoint* Entry(int index) const
    {
        return index < 0 ? nullptr : &m_reflection.entryPoints[index];
    }

    std::vector<uint32_t> m_code;
    VkShaderModule m_module = VK_NULL_HANDLE;
    ShaderReflection m_reflection;
    int m_rayGeneration = -1;  // indexes into m_reflection.entryPoints
    int m_miss = -1;
    int m_closestHit = -1;
    int m_anyHit = -1;
    int m_intersection = -1;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
