/*
 * Turns one SPIR-V module into what materials and pipelines need to know about it. The constructor
 * reads the module's reflection once, filling the layout, the shader-record fields and the index
 * of each kind of entry point. The other methods derive their answers from those members on each
 * call: the property list, the ordered entry points and the record size.
 */
#include "RayTracing/SPIRVRayTracingProgram.h"

#include "Core/Shaders/ProgramKinds.h"

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
SPIRVRayTracingProgram::SPIRVRayTracingProgram(const void* code, uint64_t size, VkDevice device)
    : SPIRVShaderProgram(device), m_module(code, size, device)
{
    const ShaderReflection& reflection = m_module.GetReflection();
    m_layout.AddStageReflection(reflection, false);
    m_layout.AssignDynamicOffsetIndices();

    // Fields sit where the shader reads them and are as large as it declares them: the block's
    // own member offsets and sizes (a matrix, an array at its stride, a struct with its padding).
    if (reflection.shaderRecordBlock)
        for (const ReflectedBlockMember& member : reflection.shaderRecordBlock->members)
            shaderRecordFields.push_back(ShaderRecordField{.name = member.name,
                                                           .offset = static_cast<int32_t>(member.offset),
                                                           .size = static_cast<int32_t>(member.size)});

    // A later entry point of the same stage overwrites an earlier one, so the last one wins. The
    // variant's GetStageCreateInfos picks the last one too, and the two must agree.
    for (size_t i = 0; i < reflection.entryPoints.size(); ++i)
    {
        const int index = static_cast<int>(i);
        switch (reflection.entryPoints[i].stage)
        {
            case VK_SHADER_STAGE_RAYGEN_BIT_KHR:
                m_rayGeneration = index;
                break;
            case VK_SHADER_STAGE_MISS_BIT_KHR:
                m_miss = index;
                break;
            case VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR:
                m_closestHit = index;
                break;
            case VK_SHADER_STAGE_ANY_HIT_BIT_KHR:
                m_anyHit = index;
                break;
            case VK_SHADER_STAGE_INTERSECTION_BIT_KHR:
                m_intersection = index;
                break;
            // Callable shaders, for example, get no index here, though GetEntryPoints still lists
            // them.
            default:
                break;
        }
    }
}

SPIRVRayTracingProgram::~SPIRVRayTracingProgram() = default;

std::optional<ProgramPropertyList> SPIRVRayTracingProgram::BuildMaterialPropertyList() const
{
    ProgramPropertyList list = m_layout.BuildPropertyList();
    for (const ShaderRecordField& field : shaderRecordFields)
    {
        // Fields with engine names are left out of the material's properties but stay in
        // `shaderRecordFields`, so they still count towards the record size.
        if (!IsEngineName(field.name))
        {
            list.uniforms.push_back({field.name, 0, field.size});
        }
    }
    // Indexes are given out only after both sources are joined, so they run without gaps: two
    // layout values and one record field become 0, 1 and 2.
    int32_t index = 0;
    for (UniformProperty& uniform : list.uniforms)
    {
        uniform.index = index++;
    }
    return list;
}

// Lists every entry point, including several of one stage, grouped by the order below; within a
// stage the reflected order is kept.
std::vector<ProgramEntryPoint> SPIRVRayTracingProgram::GetEntryPoints() const
{
    static constexpr VkShaderStageFlagBits kStageOrder[] = {
        VK_SHADER_STAGE_RAYGEN_BIT_KHR,       VK_SHADER_STAGE_MISS_BIT_KHR,
        VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR,  VK_SHADER_STAGE_ANY_HIT_BIT_KHR,
        VK_SHADER_STAGE_INTERSECTION_BIT_KHR, VK_SHADER_STAGE_CALLABLE_BIT_KHR,
    };
    std::vector<ProgramEntryPoint> entryPoints;
    for (VkShaderStageFlagBits stage : kStageOrder)
        for (const ReflectedEntryPoint& entry : GetReflection().entryPoints)
            if (entry.stage == stage)
                entryPoints.push_back(ProgramEntryPoint{.name = entry.name, .stage = entry.stage});
    return entryPoints;
}

// Takes the furthest end rather than the last field's, so field order does not matter. Fields at
// offset 0 with size 16 and offset 16 with size 4 give 20; no fields give 0.
uint32_t SPIRVRayTracingProgram::GetShaderRecordSize() const
{
    int32_t end = 0;
    for (const ShaderRecordField& field : shaderRecordFields) end = std::max(end, field.offset + field.size);
    return static_cast<uint32_t>(end);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing

namespace ZelvarEngine::Rendering::Vulkan
{
// The constructor expects a size in bytes, hence size_bytes() and not the number of words.
std::unique_ptr<SPIRVShaderProgram> MakeRayTracingProgram(std::span<const uint32_t> code, VkDevice device)
{
    return std::make_unique<RayTracing::SPIRVRayTracingProgram>(code.data(), code.size_bytes(), device);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
