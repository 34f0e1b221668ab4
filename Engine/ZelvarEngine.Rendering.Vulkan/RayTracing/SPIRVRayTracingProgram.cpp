#include "RayTracing/SPIRVRayTracingProgram.h"

#include <algorithm>
#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
// A field's size from its components; a scalar reports zero or one components.
int32_t FieldSize(const ReflectedBlockMember& member)
{
    return static_cast<int32_t>(std::max(member.vectorSize, 1u) * (member.bitWidth / 8));
}
}  // namespace

SPIRVRayTracingProgram::SPIRVRayTracingProgram(const void* code, uint64_t size, VkDevice device)
    : SPIRVShaderProgram(device), m_code(size / sizeof(uint32_t))
{
    std::memcpy(m_code.data(), code, m_code.size() * sizeof(uint32_t));
    const VkShaderModuleCreateInfo moduleInfo{
        .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
        .codeSize = m_code.size() * sizeof(uint32_t),
        .pCode = m_code.data(),
    };
    vkCreateShaderModule(m_device, &moduleInfo, nullptr, &m_module);
    m_reflection = ReflectSpirv(m_code);
    m_layout.AddStageReflection(m_reflection, false);
    m_layout.AssignDynamicOffsetIndices();

    // Fields sit where the shader reads them: the block's own member offsets.
    if (m_reflection.shaderRecordBlock)
        for (const ReflectedBlockMember& member : m_reflection.shaderRecordBlock->members)
            shaderRecordFields.push_back(ShaderRecordField{.name = member.name,
                                                           .offset = static_cast<int32_t>(member.offset),
                                                           .size = FieldSize(member)});

    for (size_t i = 0; i < m_reflection.entryPoints.size(); ++i)
    {
        const int index = static_cast<int>(i);
        switch (m_reflection.entryPoints[i].stage)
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
            default:
                break;
        }
    }
}

SPIRVRayTracingProgram::~SPIRVRayTracingProgram()
{
    vkDestroyShaderModule(m_device, m_module, nullptr);
}

std::vector<ProgramEntryPoint> SPIRVRayTracingProgram::GetEntryPoints() const
{
    static constexpr VkShaderStageFlagBits kStageOrder[] = {
        VK_SHADER_STAGE_RAYGEN_BIT_KHR,       VK_SHADER_STAGE_MISS_BIT_KHR,
        VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR,  VK_SHADER_STAGE_ANY_HIT_BIT_KHR,
        VK_SHADER_STAGE_INTERSECTION_BIT_KHR, VK_SHADER_STAGE_CALLABLE_BIT_KHR,
    };
    std::vector<ProgramEntryPoint> entryPoints;
    for (VkShaderStageFlagBits stage : kStageOrder)
        for (const ReflectedEntryPoint& entry : m_reflection.entryPoints)
            if (entry.stage == stage)
                entryPoints.push_back(ProgramEntryPoint{.name = entry.name, .stage = entry.stage});
    return entryPoints;
}

uint32_t SPIRVRayTracingProgram::GetShaderRecordSize() const
{
    int32_t end = 0;
    for (const ShaderRecordField& field : shaderRecordFields) end = std::max(end, field.offset + field.size);
    return static_cast<uint32_t>(end);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
