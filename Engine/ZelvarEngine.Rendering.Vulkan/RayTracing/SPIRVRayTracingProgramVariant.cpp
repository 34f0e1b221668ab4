/*
 * Rewrites the descriptor numbers of a library's SPIR-V and makes a new module from the result.
 * Create asks EngineBinding where each reflected descriptor belongs, patches its set and binding
 * words in a copy of the code, and hands that copy to the constructor. GetStageCreateInfos later
 * describes the patched module's entry points for pipeline creation.
 */
#include "RayTracing/SPIRVRayTracingProgramVariant.h"

#include "Core/Frame/SceneBlocks.h"
#include "Core/Scene/ObjectTransformBuffer.h"
#include "RayTracing/SceneBindingNames.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
// The engine's descriptors, at the same set-1 binding in every library of a pipeline.
constexpr uint32_t kEngineSet = 1;
constexpr uint32_t kSamplerBinding = 0;
// Matched by exact name. The numbers must stay distinct and avoid 0, which samplers use.
constexpr std::array<std::pair<std::string_view, uint32_t>, 7> kEngineBindings{{
    {SceneBlocks::kCameraBindingName, 1},
    {SceneBlocks::kLightBindingName, 2},
    {kObjectTransformArrayBindingName, 3},
    {kTopLevelBindingName, 4},
    {kOutputImageName, 5},
    {kVertexBufferArrayName, 6},
    {kIndexBufferArrayName, 7},
}};
constexpr uint32_t kMaterialSet = 0;

// The kind is tested before the name, so every sampler lands on binding 0 whatever it is called.
// An empty result sends the descriptor to the material set.
std::optional<uint32_t> EngineBinding(const ReflectedBinding& binding)
{
    if (binding.kind == ReflectedDescriptorKind::Sampler)
    {
        return kSamplerBinding;
    }
    for (const auto& [name, number] : kEngineBindings)
    {
        if (binding.name == name)
        {
            return number;
        }
    }
    return std::nullopt;
}
}  // namespace

std::shared_ptr<SPIRVRayTracingProgramVariant> SPIRVRayTracingProgramVariant::Create(
    std::span<const uint32_t> code, const ShaderReflection& reflection, uint32_t& nextBinding,
    VkDevice device)
{
    // Works on a copy so that the program's own code keeps its numbers and can be renumbered again
    // for another pipeline.
    std::vector<uint32_t> patched(code.begin(), code.end());
    for (const ReflectedBinding& binding : reflection.bindings)
    {
        const std::optional<uint32_t> engineBinding = EngineBinding(binding);
        const uint32_t set = engineBinding ? kEngineSet : kMaterialSet;
        // The counter advances only for descriptors that are not the engine's. Starting at 4, a
        // library with `_RTScene` and two textures puts the textures at set 0, bindings 4 and 5,
        // and leaves the counter at 6; `_RTScene` goes to set 1, binding 4.
        const uint32_t number = engineBinding ? *engineBinding : nextBinding++;
        for (const DecorationWordOffsets& offsets : binding.decorationOffsets)
        {
            // Offsets are word indexes into the code. Both must be in range before either is
            // written, so a declaration is never left half renumbered.
            if (offsets.set < patched.size() && offsets.binding < patched.size())
            {
                patched[offsets.set] = set;
                patched[offsets.binding] = number;
            }
        }
    }
    return std::make_shared<SPIRVRayTracingProgramVariant>(std::move(patched), device);
}

// The module takes its size in bytes, so the word count is multiplied by four.
SPIRVRayTracingProgramVariant::SPIRVRayTracingProgramVariant(std::vector<uint32_t> patchedCode,
                                                             VkDevice device)
    : m_module(patchedCode.data(), patchedCode.size() * sizeof(uint32_t), device)
{
}

std::vector<VkPipelineShaderStageCreateInfo> SPIRVRayTracingProgramVariant::GetStageCreateInfos() const
{
    static constexpr std::array<VkShaderStageFlagBits, 5> kStageOrder{
        VK_SHADER_STAGE_RAYGEN_BIT_KHR,       VK_SHADER_STAGE_MISS_BIT_KHR,
        VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR,  VK_SHADER_STAGE_ANY_HIT_BIT_KHR,
        VK_SHADER_STAGE_INTERSECTION_BIT_KHR,
    };
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    for (const VkShaderStageFlagBits stage : kStageOrder)
    {
        const ReflectedEntryPoint* last = nullptr;
        for (const ReflectedEntryPoint& entry : GetReflection().entryPoints)
        {
            if (entry.stage == stage)
            {
                // No break here: the search runs on so that the last entry of the stage wins, as
                // in SPIRVRayTracingProgram.
                last = &entry;
            }
        }
        if (last != nullptr)
        {
            stages.push_back({
                .sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                .stage = stage,
                .module = GetModule(),
                .pName = last->name.c_str(),
            });
        }
    }
    return stages;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
