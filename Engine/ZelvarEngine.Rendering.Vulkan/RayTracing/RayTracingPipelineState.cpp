/*
 * Builds one pipeline from a global library and any number of local ones. CreatePipelineState
 * renumbers every library with one running binding counter, merges the variants' reflections into
 * a single layout and creates the layout objects, because the pipeline needs them. GroupList then
 * gathers stages and shader groups library by library, and the group indexes it returns are kept
 * in the state. The stage descriptions point into the variants, so the state holds those variants
 * while the pipeline is made.
 */
#include "RayTracing/RayTracingPipelineState.h"

#include "Core/Resources/DebugName.h"

#include <algorithm>
#include <array>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
// These are the same five stages that a variant's GetStageCreateInfos can return, so a stage kind
// added there has to be added here as well.
constexpr VkShaderStageFlags kRayTracingStages =
    VK_SHADER_STAGE_RAYGEN_BIT_KHR | VK_SHADER_STAGE_ANY_HIT_BIT_KHR | VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR |
    VK_SHADER_STAGE_MISS_BIT_KHR | VK_SHADER_STAGE_INTERSECTION_BIT_KHR;
// The recursion a pipeline asks for, unless the device allows less.
constexpr uint32_t kRecursionDepth = 7;

// Stages and shader groups as they are appended, library after library.
struct GroupList
{
    // Groups refer to stages by their position in this list, so entries are only ever appended;
    // removing or reordering one would make groups point at the wrong shader.
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    std::vector<VkRayTracingShaderGroupCreateInfoKHR> groups;

    // The index is signed so that it shares a type with kNoGroup (-1), which marks a missing
    // group.
    int32_t AddGeneral(uint32_t stage)
    {
        groups.push_back({
            .sType = VK_STRUCTURE_TYPE_RAY_TRACING_SHADER_GROUP_CREATE_INFO_KHR,
            .type = VK_RAY_TRACING_SHADER_GROUP_TYPE_GENERAL_KHR,
            .generalShader = stage,
            .closestHitShader = VK_SHADER_UNUSED_KHR,
            .anyHitShader = VK_SHADER_UNUSED_KHR,
            .intersectionShader = VK_SHADER_UNUSED_KHR,
        });
        return static_cast<int32_t>(groups.size() - 1);
    }

    // Appends a library's stages: ray generation and miss get general groups (ray generation
    // only when `withRayGeneration`), the hit stages one hit group. Returns the group indexes
    // {ray generation, miss, hit}.
    std::array<int32_t, 3> AddLibrary(const SPIRVRayTracingProgramVariant& variant, bool withRayGeneration)
    {
        // Kinds the library lacks keep kNoGroup.
        std::array<int32_t, 3> indexes{kNoGroup, kNoGroup, kNoGroup};
        VkRayTracingShaderGroupCreateInfoKHR hit{
            .sType = VK_STRUCTURE_TYPE_RAY_TRACING_SHADER_GROUP_CREATE_INFO_KHR,
            .type = VK_RAY_TRACING_SHADER_GROUP_TYPE_TRIANGLES_HIT_GROUP_KHR,
            .generalShader = VK_SHADER_UNUSED_KHR,
            .closestHitShader = VK_SHADER_UNUSED_KHR,
            .anyHitShader = VK_SHADER_UNUSED_KHR,
            .intersectionShader = VK_SHADER_UNUSED_KHR,
        };
        bool hasHit = false;
        for (const VkPipelineShaderStageCreateInfo& stage : variant.GetStageCreateInfos())
        {
            // Taken before the push, so it is the position the stage is about to get. If a global
            // library has ray generation, miss and closest hit, they become stages 0, 1 and 2 and
            // groups 0, 1 and 2; a local library with miss and closest hit then takes stages 3 and
            // 4 and groups 3 and 4.
            const auto index = static_cast<uint32_t>(stages.size());
            stages.push_back(stage);
            switch (stage.stage)
            {
                case VK_SHADER_STAGE_RAYGEN_BIT_KHR:
                    // Without `withRayGeneration` the stage stays in the list but no group refers
                    // to it, so stage and group counts can differ and one cannot stand in for the
                    // other.
                    indexes[0] = withRayGeneration ? AddGeneral(index) : kNoGroup;
                    break;
                case VK_SHADER_STAGE_MISS_BIT_KHR:
                    indexes[1] = AddGeneral(index);
                    break;
                case VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR:
                    hit.closestHitShader = index;
                    hasHit = true;
                    break;
                case VK_SHADER_STAGE_ANY_HIT_BIT_KHR:
                    hit.anyHitShader = index;
                    hasHit = true;
                    break;
                default:
                    hit.intersectionShader = index;
                    hasHit = true;
                    break;
            }
        }
        // Added after the loop because closest-hit and any-hit shaders share one group: the hit
        // group therefore follows the library's general groups, and a library with both shaders
        // still gets a single index.
        if (hasHit)
        {
            groups.push_back(hit);
            indexes[2] = static_cast<int32_t>(groups.size() - 1);
        }
        return indexes;
    }
};
}  // namespace

// Expects a freshly constructed `state`: programs already in `localPrograms` are skipped, not
// renumbered. When it returns false, whatever was filled in before the failure stays in `state`.
bool CreatePipelineState(const DeviceFunctions& functions, const SPIRVRayTracingProgram& global,
                         const std::vector<const SPIRVRayTracingProgram*>& locals, uint32_t maxRecursionDepth,
                         uint32_t arrayElementCount, RayTracingPipelineState& state)
{
    const VkDevice device = functions.device;
    // Checked before any Vulkan object is created, since there would be no shader to start a trace
    // from.
    if (global.GetRayGenerationEntry() == nullptr)
    {
        return false;
    }
    state.sampler = CreateProgramSampler(device);
    if (!state.sampler)
    {
        return false;
    }
    // Passed by reference through every CreateVariant call, so no two libraries share a set-0
    // binding. If the global library takes three, they are 0 to 2 and the first local library
    // starts at 3.
    uint32_t nextBinding = 0;
    state.globalVariant = global.CreateVariant(nextBinding);
    // The variant's reflection is used, not the program's, because only the variant carries the
    // renumbered sets and bindings.
    state.layout.AddStageReflection(state.globalVariant->GetReflection(), true);
    for (const SPIRVRayTracingProgram* local : locals)
    {
        // Skipping null and repeated programs here also keeps a duplicate from using up further
        // binding numbers.
        if (local != nullptr && !state.localPrograms.contains(local))
        {
            LocalProgramEntry& entry = state.localPrograms[local];
            entry.variant = local->CreateVariant(nextBinding);
            state.layout.AddStageReflection(entry.variant->GetReflection(), true);
        }
    }
    // Has to be set before the layout objects are created from `state.layout` below. A count of 0
    // becomes 1.
    state.layout.unboundedArrayDescriptorCount = std::max(arrayElementCount, 1u);
    state.layoutObjects =
        CreatePipelineLayoutFromReflection(state.layout, device, kRayTracingStages, state.sampler.Get());
    if (!state.layoutObjects.pipelineLayout)
    {
        return false;
    }

    GroupList list;
    // The global library goes first and ray generation leads GetStageCreateInfos, so the
    // ray-generation group is group 0.
    const std::array<int32_t, 3> globalGroups = list.AddLibrary(*state.globalVariant, true);
    state.rayGenerationGroup = globalGroups[0];
    state.globalMissGroup = globalGroups[1];
    state.globalHitGroup = globalGroups[2];
    // Walks the map in key order, which is pointer order and not the order of `locals`. A group
    // number must be read from its entry, never worked out from a position in `locals`.
    for (auto& [program, entry] : state.localPrograms)
    {
        const std::array<int32_t, 3> groups = list.AddLibrary(*entry.variant, false);
        entry.missGroup = groups[1];
        entry.hitGroup = groups[2];
    }
    // Points into the vectors of `list`, so nothing may be appended to them between here and the
    // creation call. The depth is the smaller of both limits: a device maximum of 31 gives 7, a
    // maximum of 1 gives 1.
    const VkRayTracingPipelineCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_RAY_TRACING_PIPELINE_CREATE_INFO_KHR,
        .stageCount = static_cast<uint32_t>(list.stages.size()),
        .pStages = list.stages.data(),
        .groupCount = static_cast<uint32_t>(list.groups.size()),
        .pGroups = list.groups.data(),
        .maxPipelineRayRecursionDepth = std::min(kRecursionDepth, maxRecursionDepth),
        .layout = state.layoutObjects.pipelineLayout.Get(),
    };
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (functions.createRayTracingPipelines(device, VK_NULL_HANDLE, VK_NULL_HANDLE, 1, &info, nullptr,
                                            &pipeline) != VK_SUCCESS)
    {
        return false;
    }
    state.pipeline = OwnedPipeline(device, pipeline);
    SetDebugName(functions, pipeline, "ray-tracing pipeline");
    // Counts global and local groups together, and is set only once the pipeline exists.
    state.groupCount = static_cast<uint32_t>(list.groups.size());
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
