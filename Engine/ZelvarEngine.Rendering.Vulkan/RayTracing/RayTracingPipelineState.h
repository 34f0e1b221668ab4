// One ray-tracing pipeline over a scene's libraries: the global library's ray generation,
// miss and optional hit group, then each local library's miss and hit groups, all sharing one
// pipeline layout made from the libraries' renumbered variants.
#pragma once

#include "Core/Resources/DeviceFunctions.h"
#include "Core/Resources/VulkanHandle.h"
#include "Core/Shaders/ProgramLayout.h"
#include "RayTracing/SPIRVRayTracingProgram.h"
#include "RayTracing/SPIRVRayTracingProgramVariant.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
constexpr int32_t kNoGroup = -1;

struct LocalProgramEntry
{
    std::shared_ptr<SPIRVRayTracingProgramVariant> variant;
    int32_t missGroup = kNoGroup;
    int32_t hitGroup = kNoGroup;
};

struct RayTracingPipelineState
{
    OwnedSampler sampler;
    PipelineLayoutObjects layoutObjects;
    std::shared_ptr<SPIRVRayTracingProgramVariant> globalVariant;
    int32_t rayGenerationGroup = kNoGroup;
    int32_t globalMissGroup = kNoGroup;
    int32_t globalHitGroup = kNoGroup;
    std::map<const SPIRVRayTracingProgram*, LocalProgramEntry> localPrograms;
    OwnedPipeline pipeline;
    ProgramLayout layout;
    uint32_t groupCount = 0;
};

// Fills `state` for `global` (which has a ray-generation shader) and `locals` (duplicates
// count once), tracing at most `maxRecursionDepth` rays deep; every runtime-sized array holds
// `arrayElementCount` descriptors (at least one). False when the sampler, the layout or the
// pipeline cannot be created.
bool CreatePipelineState(const DeviceFunctions& functions, const SPIRVRayTracingProgram& global,
                         const std::vector<const SPIRVRayTracingProgram*>& locals, uint32_t maxRecursionDepth,
                         uint32_t arrayElementCount, RayTracingPipelineState& state);
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
