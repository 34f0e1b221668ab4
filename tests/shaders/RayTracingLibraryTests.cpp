// Ray-tracing libraries renumbered for one pipeline (the engine's descriptors at their fixed
// set-1 slots in every library, every other descriptor at the next set-0 binding of the
// pipeline) and the pipeline's shader groups.
#include "ShaderTestFixture.h"

#include "RayTracing/RayTracingPipelineState.h"
#include "RayTracing/SPIRVRayTracingProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace ZelvarTests
{
namespace
{
using namespace ZelvarEngine::Rendering::Vulkan;

// Where the variant's reflection places the descriptor `name`, and how many copies it has.
std::tuple<uint32_t, uint32_t, size_t> Placement(const RayTracing::SPIRVRayTracingProgramVariant& variant,
                                                 const std::string& name)
{
    // Reads the variant's own reflection, so the set and binding are the renumbered ones, not
    // those written in the source.
    const std::vector<ReflectedBinding>& bindings = variant.GetReflection().bindings;
    const auto found = std::find_if(bindings.begin(), bindings.end(),
                                    [&](const ReflectedBinding& binding) { return binding.name == name; });
    // This expectation doesn't stop the function, so the return below has to handle a missing name
    // itself.
    EXPECT_NE(found, bindings.end()) << name;
    // The fallback {99, 99, 0} equals no placement expected in these tests, so a missing name also
    // fails the caller's comparison and the end iterator is not dereferenced. The last element
    // counts the decoration offsets recorded for the binding: the tests expect 2 where both stages
    // of a library use the descriptor and 1 where one stage does.
    return found == bindings.end() ? std::tuple<uint32_t, uint32_t, size_t>{99, 99, 0}
                                   : std::tuple{found->set, found->binding, found->decorationOffsets.size()};
}

// Ray generation and miss both read the camera, the sampler and the library's own textures.
const char* const kGlobalSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(set = 3, binding = 9) uniform CameraData { vec4 position; } _CameraData;
layout(set = 2, binding = 4) uniform sampler linearSampler;
layout(set = 2, binding = 2) uniform texture2D skyArray[2];

#ifdef ZELVAR_RAYGEN
layout(set = 0, binding = 0, rgba32f) uniform image2D _OutputTexture;
layout(location = 0) rayPayloadEXT vec4 payload;
void main()
{
    imageStore(_OutputTexture, ivec2(gl_LaunchIDEXT.xy),
               _CameraData.position + textureLod(sampler2D(skyArray[0], linearSampler), vec2(0.5), 0.0));
}
#endif

#ifdef ZELVAR_MISS
layout(location = 0) rayPayloadInEXT vec4 payload;
void main()
{
    payload = _CameraData.position * textureLod(sampler2D(skyArray[1], linearSampler), vec2(0.5), 0.0);
}
#endif
)";

// A material library: its own copy of the camera, declared wherever its author liked.
const char* const kLocalSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(set = 0, binding = 0) uniform CameraData { vec4 position; } _CameraData;
layout(set = 2, binding = 5) uniform sampler pointSampler;
layout(set = 2, binding = 6) uniform texture2D colorArray[4];
layout(location = 0) rayPayloadInEXT vec4 payload;

#ifdef ZELVAR_CLOSEST_HIT
void main()
{
    payload = _CameraData.position + textureLod(sampler2D(colorArray[gl_InstanceCustomIndexEXT], pointSampler),
                                                vec2(0.5), 0.0);
}
#endif

#ifdef ZELVAR_MISS
void main()
{
    payload = _CameraData.position;
}
#endif
)";

// Compiles the two sources with metadata that gives each stage its entry name. The GLSL functions
// are all called main, so names such as skyMiss and colorHit can only come from the metadata.
class RayTracingLibraryTest : public ShaderTest
{
protected:
    std::shared_ptr<RayTracing::SPIRVRayTracingProgram> Global()
    {
        return CompileAs<RayTracing::SPIRVRayTracingProgram>(
            "global.lib.glsl", kGlobalSource,
            MetadataJson("0b8e5c1a-6d2f-4a3b-9c4d-5e6f7a8b9c0d", "RayTracing",
                         {{"rayGen", "rayGenMain"}, {"miss", "skyMiss"}}));
    }
    // The metadata names no rayGen entry. The last test depends on that when it passes this
    // library in the global position.
    std::shared_ptr<RayTracing::SPIRVRayTracingProgram> Local()
    {
        return CompileAs<RayTracing::SPIRVRayTracingProgram>(
            "local.lib.glsl", kLocalSource,
            MetadataJson("1c9f6d2b-7e3a-4b4c-8d5e-6f7a8b9c0d1e", "RayTracing",
                         {{"closestHit", "colorHit"}, {"miss", "colorMiss"}}));
    }
};

// Both libraries declare _CameraData, at set 3 binding 9 in one and at set 0 binding 0 in the
// other, and both must end up at set 1 binding 1.
TEST_F(RayTracingLibraryTest, LibrariesOfOnePipelineShareTheEngineSlotsAndCountTheirOwnBindings)
{
    auto global = CompileAs<RayTracing::SPIRVRayTracingProgram>(
        "global.lib.glsl", kGlobalSource,
        MetadataJson("0b8e5c1a-6d2f-4a3b-9c4d-5e6f7a8b9c0d", "RayTracing",
                     {{"rayGen", "rayGenMain"}, {"miss", "skyMiss"}}));
    auto local = CompileAs<RayTracing::SPIRVRayTracingProgram>(
        "local.lib.glsl", kLocalSource,
        MetadataJson("1c9f6d2b-7e3a-4b4c-8d5e-6f7a8b9c0d1e", "RayTracing",
                     {{"closestHit", "colorHit"}, {"miss", "colorMiss"}}));
    ASSERT_TRUE(global && local);
    // One counter serves the whole pipeline: each CreateVariant call takes it by reference, starts
    // numbering at its value and leaves it at the next free set-0 binding.
    uint32_t nextBinding = 0;

    // The order of these two calls decides the numbers. The global library goes first, so skyArray
    // takes binding 0 and the local colorArray takes binding 1; swapping the calls would swap
    // them.
    const auto globalVariant = global->CreateVariant(nextBinding);
    const auto localVariant = local->CreateVariant(nextBinding);

    EXPECT_EQ(Placement(*globalVariant, "_CameraData"), std::tuple(1u, 1u, size_t{2}));
    // Only the ray generation stage declares the output image, hence one copy where the camera and
    // the sampler have two.
    EXPECT_EQ(Placement(*globalVariant, "_OutputTexture"), std::tuple(1u, 5u, size_t{1}));
    EXPECT_EQ(Placement(*globalVariant, "linearSampler"), std::tuple(1u, 0u, size_t{2}));
    EXPECT_EQ(Placement(*globalVariant, "skyArray"), std::tuple(0u, 0u, size_t{2}));
    EXPECT_EQ(Placement(*localVariant, "_CameraData"), std::tuple(1u, 1u, size_t{2}));
    // The two libraries name their samplers differently, yet both expect set 1, binding 0.
    EXPECT_EQ(Placement(*localVariant, "pointSampler"), std::tuple(1u, 0u, size_t{1}));
    EXPECT_EQ(Placement(*localVariant, "colorArray"), std::tuple(0u, 1u, size_t{1}));
    // An array uses one binding whatever its length: skyArray[2] and colorArray[4] together
    // advance the counter from 0 to 2, not to 6. Descriptors placed in set 1 don't advance it.
    EXPECT_EQ(nextBinding, 2u);
    // The library itself keeps its own numbers.
    EXPECT_EQ(local->GetLayout().FindBinding("_CameraData")->set, 0u);
}

// The metadata lists closestHit before miss, while the stages are expected with miss first, so the
// order doesn't follow the metadata.
TEST_F(RayTracingLibraryTest, StagesComeInPipelineOrderWithTheMetadataEntryNames)
{
    const auto local = Local();
    ASSERT_TRUE(local);
    uint32_t nextBinding = 0;
    const auto variant = local->CreateVariant(nextBinding);

    const std::vector<VkPipelineShaderStageCreateInfo> stages = variant->GetStageCreateInfos();

    // The fatal form is needed here, because the lines below index both elements.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].stage, VK_SHADER_STAGE_MISS_BIT_KHR);
    EXPECT_EQ(std::string(stages[0].pName), "colorMiss");
    EXPECT_EQ(stages[1].stage, VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR);
    EXPECT_EQ(std::string(stages[1].pName), "colorHit");
    EXPECT_NE(stages[0].module, VK_NULL_HANDLE);
    // Both stages live in a single module and are told apart by stage and entry name. That module
    // belongs to the variant and differs from the library's own, which keeps the original binding
    // numbers.
    EXPECT_EQ(stages[0].module, variant->GetModule());
    EXPECT_NE(variant->GetModule(), local->GetModule());
}
// Expected groups are 0 for ray generation, 1 for the global miss, 2 for the local miss and 3 for
// the local hit group.
TEST_F(RayTracingLibraryTest, ThePipelineHasTheGlobalGroupsThenOneMissAndHitGroupPerLocalLibrary)
{
    const auto global = Global();
    const auto local = Local();
    ASSERT_TRUE(global && local);
    RayTracing::RayTracingPipelineState state;

    // The local library is listed twice, as two materials of one program would list it.
    ASSERT_TRUE(RayTracing::CreatePipelineState(TestBufferFactory().GetFunctions(), *global,
                                                {local.get(), local.get()}, 1, 1, state));

    EXPECT_NE(state.pipeline.Get(), VK_NULL_HANDLE);
    // Four groups although the local library is passed twice: a repeated library adds no second
    // miss and hit pair, which would have made six.
    EXPECT_EQ(state.groupCount, 4u);
    // The global library has no hit stage, so its hit group is kNoGroup rather than an index.
    EXPECT_EQ(std::tuple(state.rayGenerationGroup, state.globalMissGroup, state.globalHitGroup),
              std::tuple(0, 1, RayTracing::kNoGroup));
    // The entries are looked up by library pointer, so the two listings of the same library share
    // one entry.
    ASSERT_EQ(state.localPrograms.size(), 1u);
    const RayTracing::LocalProgramEntry& entry = state.localPrograms.at(local.get());
    EXPECT_EQ(std::tuple(entry.missGroup, entry.hitGroup), std::tuple(2, 3));
    // The pipeline's layout merges the bindings of both libraries: the camera they share and the
    // local textures are found in the same place. FindBinding gives a pointer that is checked
    // before it is read.
    const BindingRecord* camera = state.layout.FindBinding("_CameraData");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(std::tuple(camera->set, camera->binding), std::tuple(1u, 1u));
    const BindingRecord* colors = state.layout.FindBinding("colorArray");
    ASSERT_NE(colors, nullptr);
    // Binding 0 of set 0 is taken by the global library's skyArray, as in the variants test above.
    EXPECT_EQ(std::tuple(colors->set, colors->binding), std::tuple(0u, 1u));
    // One layout for set 0 with the libraries' own descriptors and one for set 1 with the
    // engine's.
    EXPECT_EQ(state.layoutObjects.setLayoutHandles.size(), 2u);
}

// The local library stands in for the global one. It has miss and closest hit stages but nothing
// to start rays from, so creation returns false instead of building a pipeline.
TEST_F(RayTracingLibraryTest, AGlobalLibraryWithoutRayGenerationMakesNoPipeline)
{
    const auto local = Local();
    ASSERT_TRUE(local);
    RayTracing::RayTracingPipelineState state;

    EXPECT_FALSE(
        RayTracing::CreatePipelineState(TestBufferFactory().GetFunctions(), *local, {}, 31, 1, state));
    // A refused creation must leave the caller's state without a pipeline handle.
    EXPECT_FALSE(state.pipeline);
}
}  // namespace
}  // namespace ZelvarTests
