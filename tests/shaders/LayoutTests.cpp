// Reflection-built program layouts on real compiles: push-constant groups, descriptor records,
// dynamic-offset numbering, unbounded arrays, shader records and decoration positions.
#include "ShaderTestFixture.h"

#include "Rasterization/SPIRVRasterizationProgram.h"
#include "RayTracing/SPIRVRayTracingProgram.h"

#include <gmock/gmock.h>

namespace ZelvarTests
{
namespace
{
using namespace ZelvarEngine::Rendering;
using namespace ZelvarEngine::Rendering::Vulkan;
using ::testing::ElementsAre;
using ::testing::Field;

constexpr const char* kUuid = "3c6a1f2e-4b5d-4e7f-9a0b-1c2d3e4f5a6b";

// Both stages come from one source text. The GLSL test uses this metadata too, although its two
// functions are both called main and are told apart by the ZELVAR_VERTEX and ZELVAR_PIXEL blocks.
std::string RasterMetadata()
{
    return MetadataJson(kUuid, "Rasterization", {{"vsMain", "vs_main"}, {"psMain", "ps_main"}});
}

class ProgramLayoutTest : public ShaderTest
{
protected:
    std::shared_ptr<Rasterization::SPIRVRasterizationProgram> CompileRaster(const std::string& source)
    {
        return CompileAs<Rasterization::SPIRVRasterizationProgram>("layout.hlsl", source, RasterMetadata());
    }
};

// Members whose names start with an underscore count as engine values, the others as material
// values. A new group starts wherever the kind changes, so this block must split into three.
TEST_F(ProgramLayoutTest, PushConstantMembersGroupIntoRunsOfEngineAndMaterialValues)
{
    auto program = CompileRaster(R"(
struct Values
{
    float _time;
    float _frame;
    float4 tint;
    float gloss;
    float _width;
};
[[vk::push_constant]] ConstantBuffer<Values> values;

float4 vs_main([[vk::location(0)]] float3 position : POSITION) : SV_Position
{
    return float4(position * values._time * values._frame, 1.0);
}

float4 ps_main() : SV_Target0
{
    return values.tint * values.gloss * values._width;
}
)");
    ASSERT_TRUE(program);
    const ProgramLayout& layout = program->GetLayout();
    ASSERT_EQ(layout.pushConstantGroups.size(), 3u);
    // Flattens a group into a tuple, so that one comparison covers its offset, size, kind and
    // member names in order.
    const auto groupShape = [](const PushConstantGroup& group)
    {
        std::vector<std::string> names;
        for (const PushConstantMember& member : group.members) names.push_back(member.name);
        return std::tuple(group.offset, group.size, group.isInternal, names);
    };
    using Names = std::vector<std::string>;
    // _time sits at 0 and _frame at 4, which gives 8 bytes. tint is aligned up to 16 and gloss
    // follows at 32, so the second group covers bytes 16 to 36. _width takes the last 4 bytes. The
    // gap from 8 to 16 belongs to no group.
    EXPECT_EQ(groupShape(layout.pushConstantGroups[0]), std::tuple(0, 8, true, Names{"_time", "_frame"}));
    EXPECT_EQ(groupShape(layout.pushConstantGroups[1]), std::tuple(16, 20, false, Names{"tint", "gloss"}));
    EXPECT_EQ(groupShape(layout.pushConstantGroups[2]), std::tuple(36, 4, true, Names{"_width"}));
    EXPECT_EQ(layout.pushConstantBlock.offset, 0u);
    // The block runs to the end of _width, 36 + 4 = 40, and so includes the gap. The group sizes
    // alone add up to only 32.
    EXPECT_EQ(layout.pushConstantBlock.size, 40u);

    const ProgramPropertyList properties = layout.BuildPropertyList();
    // ElementsAre fixes both the order and the number of entries, so an engine value such as _time
    // in this list would fail the test.
    EXPECT_THAT(properties.uniforms,
                ElementsAre(AllOf(Field(&UniformProperty::name, "tint"), Field(&UniformProperty::index, 1),
                                  Field(&UniformProperty::size, 16)),
                            AllOf(Field(&UniformProperty::name, "gloss"), Field(&UniformProperty::index, 2),
                                  Field(&UniformProperty::size, 4))));
}

TEST_F(ProgramLayoutTest, DynamicOffsetsFollowSetAndBindingOrderWhateverTheStageOrder)
{
    // The vertex stage declares binding 1 of set 0 only; the pixel stage adds binding 0 of set 0
    // after it, and set 1. Both stages read "_LightData", which must appear once.
    auto program = CompileRaster(R"(
struct Transform { float4 offset; };
struct Light { float4 color; };
struct Camera { float4 position; };
struct Instance { float4 tint; };
struct Settings { float4 scale; };

[[vk::binding(0, 0)]] ConstantBuffer<Camera> _CameraData;
[[vk::binding(1, 0)]] StructuredBuffer<Transform> _ObjectTransformData;
[[vk::binding(0, 1)]] ConstantBuffer<Light> _LightData;
[[vk::binding(1, 1)]] ConstantBuffer<Settings> settings;
[[vk::binding(2, 1)]] StructuredBuffer<Instance> _Instances;

float4 vs_main([[vk::location(0)]] float3 position : POSITION) : SV_Position
{
    return float4(position, 1.0) + _ObjectTransformData[0].offset + _LightData.color;
}

float4 ps_main() : SV_Target0
{
    return _CameraData.position + _LightData.color * settings.scale + _Instances[0].tint;
}
)");
    ASSERT_TRUE(program);
    const ProgramLayout& layout = program->GetLayout();
    // A missing binding yields values that no expectation below uses, so the test reports a
    // mismatch and does not dereference null. The index is -2 because -1 already means a binding
    // without a dynamic offset.
    const auto record = [&](const std::string& name)
    {
        const BindingRecord* found = layout.FindBinding(name);
        return found ? std::tuple(found->set, found->binding, found->type, found->dynamicOffsetIndex)
                     : std::tuple(~0u, ~0u, VK_DESCRIPTOR_TYPE_MAX_ENUM, -2);
    };
    EXPECT_EQ(layout.bindings.size(), 5u);
    // vkCmdBindDescriptorSets takes its offsets by set and then by binding number, so the indices
    // must count up in that order. `settings` has no underscore, stays a plain uniform buffer and
    // uses up no index, which is why _Instances gets 3 and not 4.
    EXPECT_EQ(record("_CameraData"), std::tuple(0u, 0u, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 0));
    EXPECT_EQ(record("_ObjectTransformData"),
              std::tuple(0u, 1u, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, 1));
    EXPECT_EQ(record("_LightData"), std::tuple(1u, 0u, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 2));
    EXPECT_EQ(record("settings"), std::tuple(1u, 1u, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, -1));
    EXPECT_EQ(record("_Instances"), std::tuple(1u, 2u, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, 3));
    EXPECT_EQ(layout.GetDynamicOffsetCount(), 4u);
    EXPECT_EQ(layout.GetSetCount(), 2u);
    // The five bindings share two sets, and each set gets one layout.
    EXPECT_EQ(program->GetSetLayouts().size(), 2u);
    // The engine's underscore buffers are left out of the property list, so only the material's
    // own buffer is offered.
    EXPECT_THAT(layout.BuildPropertyList().resources,
                ElementsAre(Field(&ResourceProperty::name, "settings")));
}

TEST_F(ProgramLayoutTest, UnboundedTextureArrayGets200DescriptorsAndIsOfferedWithoutItsSuffix)
{
    // GLSL: glslang's HLSL front end sizes "Texture2D t[]" to one element instead.
    auto program = CompileAs<Rasterization::SPIRVRasterizationProgram>("layout.glsl", R"(
#version 460
#extension GL_EXT_nonuniform_qualifier : require
layout(set = 1, binding = 0) uniform texture2D albedoArray[];
layout(set = 1, binding = 1) uniform sampler linearSampler;
layout(set = 1, binding = 2) uniform texture2D normalMap;

#ifdef ZELVAR_VERTEX
layout(location = 0) in vec3 position;
void main()
{
    gl_Position = vec4(position, 1.0);
}
#endif

#ifdef ZELVAR_PIXEL
layout(location = 0) out vec4 color;
void main()
{
    const uint index = uint(gl_FragCoord.x) % 4u;
    color = texture(sampler2D(albedoArray[nonuniformEXT(index)], linearSampler), gl_FragCoord.xy) +
            texture(sampler2D(normalMap, linearSampler), gl_FragCoord.xy);
}
#endif
)",
                                                                       RasterMetadata());
    ASSERT_TRUE(program);
    const ProgramLayout& layout = program->GetLayout();
    // The lookup takes the name as the shader spells it, with the "Array" suffix that the property
    // list drops.
    const BindingRecord* array = layout.FindBinding("albedoArray");
    ASSERT_NE(array, nullptr);
    EXPECT_TRUE(array->isUnboundedArray);
    EXPECT_EQ(array->type, VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE);
    // An unsized array carries no length of its own, so the layout supplies the count. A plain
    // texture such as normalMap still takes a single descriptor.
    EXPECT_EQ(LayoutDescriptorCount(layout, *array), 200u);
    EXPECT_EQ(LayoutDescriptorCount(layout, *layout.FindBinding("normalMap")), 1u);

    // Samplers are separate records, never offered and never found by name.
    EXPECT_THAT(layout.samplers, ElementsAre(Field(&BindingRecord::name, "linearSampler")));
    EXPECT_EQ(layout.FindBinding("linearSampler"), nullptr);
    // Names are compared with case, so a capital A finds nothing.
    EXPECT_EQ(layout.FindBinding("AlbedoArray"), nullptr);
    EXPECT_NE(program->GetSampler(), VK_NULL_HANDLE);

    // Set 0 holds nothing but still gets a (empty) set layout.
    ASSERT_EQ(program->GetSetLayouts().size(), 2u);
    // A pipeline layout lists its set layouts by set number, so set 1 can only be in second place
    // if something fills the first.
    EXPECT_NE(program->GetSetLayouts()[0], VK_NULL_HANDLE);
    // The indices count the offered resources and do not follow the binding numbers: normalMap is
    // at binding 2 but has index 1, because the sampler between them is left out.
    EXPECT_THAT(
        layout.BuildPropertyList().resources,
        ElementsAre(AllOf(Field(&ResourceProperty::name, "albedo"), Field(&ResourceProperty::index, 0)),
                    AllOf(Field(&ResourceProperty::name, "normalMap"), Field(&ResourceProperty::index, 1))));
}

TEST_F(ProgramLayoutTest, ProgramWithoutDescriptorsOrPushConstantsHasAnEmptyPipelineLayout)
{
    auto program = CompileRaster(R"(
float4 vs_main([[vk::location(0)]] float3 position : POSITION) : SV_Position
{
    return float4(position, 1.0);
}

float4 ps_main() : SV_Target0
{
    return float4(1.0, 1.0, 1.0, 1.0);
}
)");
    ASSERT_TRUE(program);
    EXPECT_EQ(program->GetLayout().GetSetCount(), 0u);
    EXPECT_TRUE(program->GetSetLayouts().empty());
    EXPECT_TRUE(program->GetLayout().pushConstantGroups.empty());
    // Vulkan needs a pipeline layout handle to create a pipeline even when it describes nothing,
    // so the handle must exist although the set list is empty.
    EXPECT_NE(program->GetPipelineLayout(), VK_NULL_HANDLE);
    const ProgramPropertyList properties = program->GetLayout().BuildPropertyList();
    EXPECT_TRUE(properties.uniforms.empty());
    EXPECT_TRUE(properties.resources.empty());
}

// One shader record block together with the layout expected for it. `use` must give a vec4, since
// the shader assigns it to the payload.
struct RecordCase
{
    std::string name;
    std::string members;  // GLSL block members
    std::string use;      // an expression reading them
    // Name, offset and size of each field, in bytes and in declaration order.
    std::vector<std::tuple<std::string, int32_t, int32_t>> fields;
    uint32_t recordSize;
    // The default lets cases without a struct leave this last value out.
    std::string declarations = "";  // GLSL before the block (structs its members use)
};

class ShaderRecords : public ShaderTest, public ::testing::WithParamInterface<RecordCase>
{
};

TEST_P(ShaderRecords, FieldsSitWhereTheShaderReadsThem)
{
    const RecordCase& testCase = GetParam();
    // The struct declarations go in before the block, because GLSL needs a type to be declared
    // before a member uses it.
    const std::string source = R"(
#version 460
#extension GL_EXT_ray_tracing : require
)" + testCase.declarations + R"(
layout(shaderRecordEXT, std430) buffer Record
{
)" + testCase.members + R"(
} record;
layout(location = 0) rayPayloadInEXT vec4 payload;
void main()
{
    payload = )" + testCase.use +
                               R"(;
}
)";
    auto library = CompileAs<RayTracing::SPIRVRayTracingProgram>(
        "record.lib.glsl", source, MetadataJson(kUuid, "RayTracing", {{"closestHit", "closestHitMain"}}));
    ASSERT_TRUE(library);
    // The fields are copied into tuples, so that the whole list is compared at once, including its
    // length and order.
    std::vector<std::tuple<std::string, int32_t, int32_t>> fields;
    for (const RayTracing::ShaderRecordField& field : library->shaderRecordFields)
        fields.emplace_back(field.name, field.offset, field.size);
    EXPECT_EQ(fields, testCase.fields);
    // The record ends with its last field and is not rounded up to the block's alignment: in the
    // "Packed" case roughness sits at 20 and takes 4 bytes, which gives 24 and not 32.
    EXPECT_EQ(library->GetShaderRecordSize(), testCase.recordSize);
    EXPECT_NE(library->GetClosestHitEntry(), nullptr);
    // The metadata names only a closest-hit stage, so the library must not claim a ray generation
    // entry.
    EXPECT_EQ(library->GetRayGenerationEntry(), nullptr);
}

// The numbers follow std430. A vec4 or a matrix column starts at a multiple of 16, so `tint` after
// a float moves to 16. A float fits straight behind a vec3, at 12. A vec2 array has a stride of 8,
// so three elements take 24 bytes. Falloff's members end at 24, but its alignment of 16 pushes the
// next member to 32, so the field reports 24 while `scale` sits at 32.
INSTANTIATE_TEST_SUITE_P(
    Layout, ShaderRecords,
    ::testing::Values(RecordCase{"Packed",
                                 "vec4 color; uint _missIndex; float roughness;",
                                 "record.color * record.roughness + float(record._missIndex)",
                                 {{"color", 0, 16}, {"_missIndex", 16, 4}, {"roughness", 20, 4}},
                                 24},
                      RecordCase{"VectorAfterScalarIsAligned",
                                 "float weight; vec4 tint;",
                                 "record.tint * record.weight",
                                 {{"weight", 0, 4}, {"tint", 16, 16}},
                                 32},
                      RecordCase{"Vec3AndScalarShareARow",
                                 "vec3 direction; float spread; vec2 scale;",
                                 "vec4(record.direction * record.spread, record.scale.x)",
                                 {{"direction", 0, 12}, {"spread", 12, 4}, {"scale", 16, 8}},
                                 24},
                      // Fields larger than one vector take their whole declared size, so that the
                      // next field or record does not overlap them.
                      RecordCase{"MatrixIsFourColumns",
                                 "float weight; mat4 frame;",
                                 "record.frame * vec4(record.weight)",
                                 {{"weight", 0, 4}, {"frame", 16, 64}},
                                 80},
                      RecordCase{"ArrayIsItsElementsAtTheirStride",
                                 "vec2 weights[3]; float bias;",
                                 "vec4(record.weights[0] + record.weights[2], record.bias, 0.0)",
                                 {{"weights", 0, 24}, {"bias", 24, 4}},
                                 28},
                      RecordCase{"StructIsItsMembers",
                                 "Falloff falloff; float scale;",
                                 "vec4(record.falloff.color * record.falloff.curve.x, record.scale)",
                                 {{"falloff", 0, 24}, {"scale", 32, 4}},
                                 36,
                                 "struct Falloff { vec3 color; float range; vec2 curve; };"}),
    CaseName());

TEST_F(ShaderTest, LinkedLibraryKeepsEveryCopyOfASharedDescriptorForRenumbering)
{
    // Both stages read "_CameraData"; after linking the module declares it once per stage.
    const std::string source = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(set = 1, binding = 1) uniform CameraData { vec4 position; } _CameraData;
layout(set = 0, binding = 3) uniform texture2D albedoArray[];

#ifdef ZELVAR_RAYGEN
layout(location = 0) rayPayloadEXT vec4 payload;
void main()
{
    payload = _CameraData.position;
}
#endif

#ifdef ZELVAR_CLOSEST_HIT
layout(location = 0) rayPayloadInEXT vec4 payload;
void main()
{
    payload = _CameraData.position * 2.0;
}
#endif
)";
    // Naming two stages makes the compile link two modules that share their descriptors, which is
    // the case under test.
    auto library = CompileAs<RayTracing::SPIRVRayTracingProgram>(
        "shared.lib.glsl", source,
        MetadataJson("5d7e9a1b-2c3d-4e5f-8a6b-7c8d9e0f1a2b", "RayTracing",
                     {{"rayGen", "rayGenMain"}, {"closestHit", "hitMain"}}));
    ASSERT_TRUE(library);
    const BindingRecord* camera = library->GetLayout().FindBinding("_CameraData");
    ASSERT_NE(camera, nullptr);
    // One entry for each stage's copy. If only one were recorded, renumbering would leave the
    // other stage reading the old slot.
    ASSERT_EQ(camera->decorationOffsets.size(), 2u);

    // Patching every copy renumbers the descriptor consistently.
    std::vector<uint32_t> patched = library->GetCode();
    for (const DecorationWordOffsets& offsets : camera->decorationOffsets)
    {
        // The offsets count 32-bit words in the module. Finding the source's set 1 and binding 1
        // there shows that they point at the right words before anything is overwritten. `at` also
        // throws if an offset lies outside the code.
        EXPECT_EQ(patched.at(offsets.set), 1u);
        EXPECT_EQ(patched.at(offsets.binding), 1u);
        patched[offsets.set] = 0;
        // Binding 7 is free in set 0, where albedoArray already holds binding 3.
        patched[offsets.binding] = 7;
    }
    // Reading the patched words back from scratch tests the module itself and not the records made
    // at compile time.
    const ShaderReflection reflection = ReflectSpirv(patched);
    ASSERT_TRUE(reflection.error.empty()) << reflection.error;
    const auto renumbered =
        std::find_if(reflection.bindings.begin(), reflection.bindings.end(),
                     [](const ReflectedBinding& binding) { return binding.name == "_CameraData"; });
    // Stops the test here if the name is gone, because the iterator is dereferenced next.
    ASSERT_NE(renumbered, reflection.bindings.end());
    EXPECT_EQ(std::tuple(renumbered->set, renumbered->binding), std::tuple(0u, 7u));
    // Both copies must still be reported as one binding after the patch, so that the module could
    // be renumbered again.
    EXPECT_EQ(renumbered->decorationOffsets.size(), 2u);
}
}  // namespace
}  // namespace ZelvarTests
