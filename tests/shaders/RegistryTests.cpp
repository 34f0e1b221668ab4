// The shader registry: compiling files with their metadata, in-memory sources, error texts,
// registration by UUID and the built-in programs.
#include "ShaderTestFixture.h"

#include "Rasterization/SPIRVRasterizationProgram.h"
#include "RayTracing/SPIRVRayTracingProgram.h"

#include <ZelvarEngine/Platform/Application.h>

#include <boost/uuid/string_generator.hpp>

#include <gmock/gmock.h>

namespace ZelvarTests
{
namespace
{
using namespace ZelvarEngine::Rendering;
using namespace ZelvarEngine::Rendering::Vulkan;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Most tests here register under this UUID. The metadata written out as raw JSON below repeats the
// same text, so a change here has to be made there too.
constexpr const char* kUuid = "0f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b";

// Holds a vertex, a geometry and a pixel entry point; the metadata of each test picks which are
// compiled. The geometry stage passes its triangle through unchanged. The failure cases edit exact
// pieces of this text, such as "float4(position, 1.0);", "void gs_main" and "float4 ps_main", so
// rewording those lines breaks the cases.
constexpr const char* kRasterSource = R"(
struct VertexOutput
{
    float4 position : SV_Position;
};

VertexOutput vs_main([[vk::location(0)]] float3 position : POSITION)
{
    VertexOutput output;
    output.position = float4(position, 1.0);
    return output;
}

[maxvertexcount(3)]
void gs_main(triangle VertexOutput input[3], inout TriangleStream<VertexOutput> stream)
{
    for (int i = 0; i < 3; ++i)
        stream.Append(input[i]);
    stream.RestartStrip();
}

float4 ps_main(VertexOutput input) : SV_Target0
{
    return float4(1.0, 0.0, 0.0, 1.0);
}
)";

// A miss shader whose record field is named after the library macros the compile defined.
constexpr const char* kLibrarySource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
#ifndef _VULKAN
#error _VULKAN is not defined
#endif

layout(shaderRecordEXT, std430) buffer Record
{
#if defined(_VK_RAY_TRACING_LOCAL)
    vec4 localColor;
#elif defined(_VK_RAY_TRACING)
    vec4 globalColor;
#else
    vec4 noLibraryMacro;
#endif
} record;

#ifdef ZELVAR_RAYGEN
void main()
{
}
#endif

#ifdef ZELVAR_MISS
layout(location = 0) rayPayloadInEXT vec4 payload;
void main()
{
    payload = record.LIBRARY_FIELD;
}
#endif
)";

// The include test replaces the first "= 1.0" in this text with an included constant, so that
// spelling has to stay.
constexpr const char* kComputeSource = R"(
[[vk::binding(0, 0)]] RWStructuredBuffer<float> values;

[numthreads(1, 1, 1)]
void cs_main(uint3 id : SV_DispatchThreadID)
{
    values[id.x] = 1.0;
}
)";

// Fills the placeholder with the record field the miss shader reads. The field exists only in the
// preprocessor branch that declares it, so a library compiled with the wrong macros fails to
// compile: "globalColor" needs _VK_RAY_TRACING defined and _VK_RAY_TRACING_LOCAL undefined.
std::string LibrarySource(const std::string& field)
{
    std::string source = kLibrarySource;
    // The placeholder occurs once in the source, so replacing the first match is enough.
    source.replace(source.find("LIBRARY_FIELD"), std::string("LIBRARY_FIELD").size(), field);
    return source;
}

// One set of metadata entries and the stages it should yield. The two expected lists run in
// parallel: entryNames[i] is the entry point of stages[i].
struct RasterStagesCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const RasterStagesCase& testCase, std::ostream* os) { *os << testCase.name; }
    // The order of these entries is free; the second case below lists them backwards on purpose.
    MetadataEntries entries;
    std::vector<VkShaderStageFlagBits> stages;
    std::vector<std::string> entryNames;
};

class RasterStages : public ShaderTest, public ::testing::WithParamInterface<RasterStagesCase>
{
};

// Collects the stages into two vectors and compares them whole, which checks their number and
// order as well as their values.
TEST_P(RasterStages, CompilesTheStagesTheMetadataNamesInStageOrder)
{
    const RasterStagesCase& testCase = GetParam();
    auto program = CompileAs<Rasterization::SPIRVRasterizationProgram>(
        "raster.hlsl", kRasterSource, MetadataJson(kUuid, "Rasterization", testCase.entries));
    ASSERT_TRUE(program);

    std::vector<VkShaderStageFlagBits> stages;
    std::vector<std::string> entryNames;
    for (const VkPipelineShaderStageCreateInfo& info : program->GetStageCreateInfos())
    {
        stages.push_back(info.stage);
        entryNames.push_back(info.pName);
        // Each stage needs a real shader module, whichever stages were asked for.
        EXPECT_NE(info.module, VK_NULL_HANDLE);
    }
    EXPECT_EQ(stages, testCase.stages);
    EXPECT_EQ(entryNames, testCase.entryNames);
    // This holds for the case without stages as well: a program with nothing to compile still has
    // a pipeline layout.
    EXPECT_NE(program->GetPipelineLayout(), VK_NULL_HANDLE);
    // A successful compile of a file registers the program under the UUID in its metadata, and the
    // lookup returns the same object, not a copy.
    EXPECT_EQ(registry->GetProgram(boost::uuids::string_generator()(kUuid)), program);
}

// VertexGeometryAndPixel names pixel, geometry, vertex in the metadata and expects vertex,
// geometry, pixel. NoStages expects both lists to be empty, so the loop in the test body doesn't
// run.
INSTANTIATE_TEST_SUITE_P(
    Registry, RasterStages,
    ::testing::Values(RasterStagesCase{"VertexAndPixel",
                                       {{"vsMain", "vs_main"}, {"psMain", "ps_main"}},
                                       {VK_SHADER_STAGE_VERTEX_BIT, VK_SHADER_STAGE_FRAGMENT_BIT},
                                       {"vs_main", "ps_main"}},
                      RasterStagesCase{"VertexGeometryAndPixel",
                                       {{"psMain", "ps_main"}, {"gsMain", "gs_main"}, {"vsMain", "vs_main"}},
                                       {VK_SHADER_STAGE_VERTEX_BIT, VK_SHADER_STAGE_GEOMETRY_BIT,
                                        VK_SHADER_STAGE_FRAGMENT_BIT},
                                       {"vs_main", "gs_main", "ps_main"}},
                      RasterStagesCase{"NoStages", {}, {}, {}}),
    CaseName());

// Source and stage list are both empty here, and the result is still a program object, with empty
// collections and no vertex shader, rather than an error.
TEST_F(ShaderTest, RasterProgramWithoutStagesNeedsNoModelAndHoldsNothing)
{
    // Without any stage there is nothing to compile, so "model" may be absent.
    auto program = CompileAs<Rasterization::SPIRVRasterizationProgram>(
        "empty.hlsl", "",
        R"({"uuid": "0f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b", "data": {"type": "Rasterization"}})");
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->GetStageCreateInfos().empty());
    EXPECT_TRUE(program->GetSetLayouts().empty());
    EXPECT_FALSE(program->GetVertexShader());
    EXPECT_TRUE(program->GetLayout().bindings.empty());
}

// The error has to begin with the prefix, which names the stage, and contain compilerText at some
// position.
struct StageFailureCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const StageFailureCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::string source;
    MetadataEntries entries;
    std::string prefix;
    std::string compilerText;
};

class StageFailures : public ShaderTest, public ::testing::WithParamInterface<StageFailureCase>
{
};

// A failed stage is reported through the error string and an empty result, not by an exception.
// The WarningAlone case shows that a warning is enough to fail a compile.
TEST_P(StageFailures, NameTheStageAndCarryTheCompilerTextWithoutRegistering)
{
    const StageFailureCase& testCase = GetParam();
    std::string error;
    const auto program = Compile("broken.hlsl", testCase.source,
                                 MetadataJson(kUuid, "Rasterization", testCase.entries), error);
    EXPECT_FALSE(program);
    // Stages compile in pipeline order and the first failure is the one reported. With all three
    // stages requested, a syntax error names the vertex stage, while a missing pixel entry point
    // is reported only after the vertex and geometry stages have passed.
    EXPECT_THAT(error, StartsWith(testCase.prefix));
    EXPECT_THAT(error, HasSubstr(testCase.compilerText));
    // The metadata carries a valid UUID, so the map stays empty because of the failed compile
    // alone.
    EXPECT_TRUE(registry->programs.empty());
}

// Works on its own copy of the text, so the shared source constants stay as they are.
std::string WithReplaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence changes. If the piece isn't found, find returns npos and replace
    // throws std::out_of_range, so a case whose source text has drifted fails loudly instead of
    // compiling the unedited shader.
    text.replace(text.find(from), from.size(), to);
    return text;
}

const MetadataEntries kAllStages{{"vsMain", "vs_main"}, {"gsMain", "gs_main"}, {"psMain", "ps_main"}};

// A pixel shader returning 1 inside `depth` parentheses; the function body adds one brace level.
std::string NestedPixelShader(size_t depth)
{
    // For depth 2 this gives "return ((1));". With the brace of the body, 999 parentheses reach
    // 1000 levels, the limit named in the error text, and 5000 go well past it.
    return "float4 ps_main() : SV_Target0 { return " + std::string(depth, '(') + "1" +
           std::string(depth, ')') + "; }\n";
}

// Every stage compiles the whole file, so a fault anywhere in it fails the first stage compiled.
INSTANTIATE_TEST_SUITE_P(
    Registry, StageFailures,
    ::testing::Values(
        StageFailureCase{"SyntaxError",
                         WithReplaced(kRasterSource, "float4(position, 1.0);", "float4(position, 1.0;"),
                         kAllStages, "Error in compiling Vertex Stage: ", "broken.hlsl:"},
        StageFailureCase{
            "WarningAlone",
            WithReplaced(kRasterSource, "float4 ps_main", "[[vk::unknown_attribute]] float4 ps_main"),
            {{"psMain", "ps_main"}},
            "Error in compiling Pixel Stage: ",
            "WARNING"},
        StageFailureCase{"GeometryEntryMissing", WithReplaced(kRasterSource, "void gs_main", "void gs_other"),
                         kAllStages, "Error in compiling Geometry Stage: ", "ERROR"},
        StageFailureCase{"PixelEntryMissing",
                         WithReplaced(kRasterSource, "float4 ps_main", "float4 ps_other"), kAllStages,
                         "Error in compiling Pixel Stage: ", "Entry point not found"},
        StageFailureCase{"BracketsNestTooDeep",
                         NestedPixelShader(5000),
                         {{"psMain", "ps_main"}},
                         "Error in compiling Pixel Stage: ",
                         "broken.hlsl: brackets nest deeper than 1000 levels"},
        StageFailureCase{"IncludesItself",
                         "#include \"broken.hlsl\"\n" + NestedPixelShader(1),
                         {{"psMain", "ps_main"}},
                         "Error in compiling Pixel Stage: ",
                         "includes nest deeper than 32 levels (does \"broken.hlsl\" include itself?)"},
        StageFailureCase{"IncludesItselfTwice",
                         "#include \"broken.hlsl\"\n#include \"broken.hlsl\"\n" + NestedPixelShader(1),
                         {{"psMain", "ps_main"}},
                         "Error in compiling Pixel Stage: ",
                         "includes nest deeper than 32 levels"}),
    CaseName());

// Includes that fan out (each file including the next twice) would read 2^levels files even
// without nesting deeply; the compile stops after a bounded number.
TEST_F(ShaderTest, IncludesThatFanOutAreCutOff)
{
    // level0 is read once, level1 twice and level12 4096 times, 8191 reads in all and far above
    // the limit of 1024. The chain is only 13 files deep, below the include depth limit of 32, so
    // the count has to be what stops it.
    constexpr int kLevels = 12;
    for (int level = 0; level < kLevels; ++level)
    {
        // Each file includes its successor twice, which doubles the reads at every level.
        const std::string next = "#include \"level" + std::to_string(level + 1) + ".hlsli\"\n";
        WriteShader("level" + std::to_string(level) + ".hlsli", next + next, "");
    }
    // The last file is empty and ends the chain; without it the deepest includes would name a file
    // that doesn't exist.
    WriteShader("level" + std::to_string(kLevels) + ".hlsli", "", "");
    std::string error;
    const auto program = Compile("fan.hlsl", "#include \"level0.hlsli\"\n" + NestedPixelShader(1),
                                 MetadataJson(kUuid, "Rasterization", {{"psMain", "ps_main"}}), error);
    EXPECT_FALSE(program);
    EXPECT_THAT(error, HasSubstr("more than 1024 files are included"));
}

// The compiler's parser recurses per nesting level; the deepest nesting accepted compiles.
TEST_F(ShaderTest, NestingAtTheLimitCompiles)
{
    // 999 parentheses plus the brace of the function body make exactly 1000 levels, the most that
    // is accepted.
    CompileAs<Rasterization::SPIRVRasterizationProgram>(
        "nested.hlsl", NestedPixelShader(999), MetadataJson(kUuid, "Rasterization", {{"psMain", "ps_main"}}));
}

// The second compile succeeds and yields a new object, but the registry doesn't replace the entry
// it already has for that UUID.
TEST_F(ShaderTest, CompilingTheSameFileTwiceKeepsTheFirstProgramRegistered)
{
    const std::string metadata =
        MetadataJson(kUuid, "Rasterization", {{"vsMain", "vs_main"}, {"psMain", "ps_main"}});
    std::string error;
    const auto first = Compile("twice.hlsl", kRasterSource, metadata, error);
    const auto second = Compile("twice.hlsl", kRasterSource, metadata, error);
    // The same error string is passed to both compiles, so its text is shown whichever of them
    // fails.
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(first, second);
    EXPECT_EQ(registry->GetProgram(boost::uuids::string_generator()(kUuid)), first);
    // Both compiles carry the same UUID, so they account for one entry.
    EXPECT_EQ(registry->programs.size(), 1u);
}

// A window handles its events while the compiler's process runs; a compile started from there
// would overwrite the running one's arguments, so it is refused.
TEST_F(ShaderTest, TheWaitHookRunsWhileACompileWaitsAndACompileAskedFromItIsRefused)
{
    // This file has a UUID of its own, unlike the outer shader's, so the final compile below
    // doesn't meet an entry that is already registered.
    const auto nested =
        WriteShader("nested.hlsl", kComputeSource,
                    MetadataJson("1f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b", "Compute", {{"csMain", "cs_main"}}));
    // The hook captures these locals by reference, so it must be removed before they go out of
    // scope; the reset near the end of the test does that.
    int calls = 0;
    std::string nestedError;
    std::shared_ptr<ShaderProgram> nestedProgram;
    registry->SetCompileWaitHook(
        [&]
        {
            // The hook may run many times during one compile. Only the first call tries the nested
            // compile; later calls just count, so nestedProgram and nestedError keep the result of
            // that one attempt.
            if (++calls == 1)
            {
                nestedProgram = registry->CompileProgram(nested.wstring(), nestedError);
            }
        });
    std::string error;
    const auto program =
        Compile("outer.hlsl", kRasterSource,
                MetadataJson(kUuid, "Rasterization", {{"vsMain", "vs_main"}, {"psMain", "ps_main"}}), error);
    // The refused request must not disturb the compile that was waiting.
    EXPECT_TRUE(program) << error;
    // Without this check, a hook that was never called would leave nestedProgram empty and look
    // like a refusal.
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(nestedProgram);
    EXPECT_THAT(nestedError, HasSubstr("Another shader is being compiled"));

    // Once the compile ended, the same file compiles.
    registry->SetCompileWaitHook({});
    // Drops the refusal text so that a failure below prints only its own message.
    nestedError.clear();
    EXPECT_TRUE(registry->CompileProgram(nested.wstring(), nestedError)) << nestedError;
}

// An unknown UUID gives an empty pointer, not an exception, so callers have to test the result.
TEST_F(ShaderTest, GetProgramOfAnUnknownUuidIsEmpty)
{
    EXPECT_FALSE(registry->GetProgram(boost::uuids::string_generator()(kUuid)));
}

// Ties the entries in the metadata to the macro they should bring about: a library with a rayGen
// entry counts as global, one without it as local.
struct LibraryMacroCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const LibraryMacroCase& testCase, std::ostream* os) { *os << testCase.name; }
    MetadataEntries entries;
    // Used twice: written into the source as the field the miss shader reads, and expected back as
    // the name found by reflection.
    std::string field;
    bool hasRayGeneration;
};

class LibraryMacros : public ShaderTest, public ::testing::WithParamInterface<LibraryMacroCase>
{
};

// The compile itself is half of the check, because the miss shader reads a field that only the
// right macro declares. The reflected record field then confirms which branch was taken.
TEST_P(LibraryMacros, GlobalLibrariesDefineOnlyTheRayTracingMacro)
{
    const LibraryMacroCase& testCase = GetParam();
    auto library =
        CompileAs<RayTracing::SPIRVRayTracingProgram>("library.lib.glsl", LibrarySource(testCase.field),
                                                      MetadataJson(kUuid, "RayTracing", testCase.entries));
    ASSERT_TRUE(library);
    // One preprocessor branch survives, so the record has a single field. The fatal form protects
    // the index on the next line.
    ASSERT_EQ(library->shaderRecordFields.size(), 1u);
    EXPECT_EQ(library->shaderRecordFields[0].name, testCase.field);
    // The getter returns null when the metadata names no ray generation entry, as in the local
    // case.
    EXPECT_EQ(library->GetRayGenerationEntry() != nullptr, testCase.hasRayGeneration);
    ASSERT_NE(library->GetMissEntry(), nullptr);
    // The GLSL function is called main; the entry carries the name given in the metadata.
    EXPECT_EQ(library->GetMissEntry()->name, "missMain");
}

// The Local case differs from Global in lacking a rayGen entry, and that alone changes the
// expected field from globalColor to localColor.
INSTANTIATE_TEST_SUITE_P(
    Registry, LibraryMacros,
    ::testing::Values(
        LibraryMacroCase{"Global", {{"rayGen", "rayGenMain"}, {"miss", "missMain"}}, "globalColor", true},
        LibraryMacroCase{"Local", {{"miss", "missMain"}}, "localColor", false}),
    CaseName());

// The text is the GLSL library used above, so the .hlsl file name is what sets this compile apart.
// The refusal comes back as an error text, not as an exception.
TEST_F(ShaderTest, RayTracingLibrariesMustBeGlsl)
{
    std::string error;
    EXPECT_FALSE(Compile("library.hlsl", LibrarySource("globalColor"),
                         MetadataJson(kUuid, "RayTracing", {{"rayGen", "rayGenMain"}}), error));
    EXPECT_THAT(error, HasSubstr("GLSL"));
}

// A metadata text that can't be used, paired with a compute source that compiles.
struct MetadataFailureCase
{
    std::string name;
    std::string metadata;  // empty: no metadata file
};

class MetadataFailures : public ShaderTest, public ::testing::WithParamInterface<MetadataFailureCase>
{
};

// Bad metadata throws, unlike a shader that fails to compile, which returns an empty program and
// fills the error string. Callers have to be ready for both.
TEST_P(MetadataFailures, ThrowAndRegisterNothing)
{
    std::string error;
    // Matches every exception derived from std::exception, since the cases fail at different
    // steps: opening the file, parsing the JSON, reading a field or parsing the UUID.
    EXPECT_THROW(Compile("shader.hlsl", kComputeSource, GetParam().metadata, error), std::exception);
    // Matters most for MalformedUuid, where a finished program exists by the time the exception is
    // thrown and still must not be registered.
    EXPECT_TRUE(registry->programs.empty());
}

// Each case breaks one thing: no file, JSON cut off after the first key, no data object, data
// without a type, a compute program without its entry, an entry given as the number 3, and a UUID
// that doesn't parse.
INSTANTIATE_TEST_SUITE_P(
    Registry, MetadataFailures,
    ::testing::Values(
        MetadataFailureCase{"NoMetadataFile", ""}, MetadataFailureCase{"NotJson", "{\"uuid\": "},
        MetadataFailureCase{"NoData", R"({"uuid": "0f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b"})"},
        MetadataFailureCase{"NoType",
                            R"({"uuid": "0f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b", "data": {"model": "6_6"}})"},
        MetadataFailureCase{"ComputeWithoutEntry", MetadataJson(kUuid, "Compute", {})},
        MetadataFailureCase{
            "EntryNotAString",
            R"({"uuid": "0f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b", "data": {"type": "Compute", "model": "6_6", "csMain": 3}})"},
        // The UUID is read after the compile, which succeeds here.
        MetadataFailureCase{"MalformedUuid", MetadataJson("not-a-uuid", "Compute", {{"csMain", "cs_main"}})}),
    CaseName());

// Pins the exact message, which the parameterised test above leaves open.
TEST_F(ShaderTest, MissingMetadataThrowsFailedToOpenMetaFile)
{
    std::string error;
    try
    {
        Compile("shader.hlsl", kComputeSource, "", error);
        // Reached only if nothing was thrown. FAIL records the failure and returns from the test
        // without throwing, so the handler below doesn't see it.
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& exception)
    {
        EXPECT_STREQ(exception.what(), "Failed to open meta file");
    }
}

TEST_F(ShaderTest, UnreadableShaderPathsAreReportedWithThePath)
{
    // A directory named like a shader: the path exists but can't be read as a file, and it must
    // give the same report as a path that doesn't exist.
    std::filesystem::create_directories(scratch / "folder.hlsl");
    for (const std::filesystem::path& path : {scratch / "missing.hlsl", scratch / "folder.hlsl"})
    {
        std::string error;
        // Neither path has a metadata file, which would throw if it were looked for first. Getting
        // a report instead shows that the shader file is opened before its metadata.
        EXPECT_FALSE(registry->CompileProgram(path.wstring(), error));
        EXPECT_EQ(error, "Failed to compile file at " + path.string() + "\nFailed to open shader file.");
    }
}

// "Raytracing" differs from the valid "RayTracing" only in the case of one letter, so type names
// are matched case-sensitively. Unlike the metadata faults above, an unknown type is returned as
// an error text.
TEST_F(ShaderTest, UnknownProgramTypeInMetadataIsReported)
{
    std::string error;
    EXPECT_FALSE(Compile("shader.hlsl", kComputeSource, MetadataJson(kUuid, "Raytracing", {}), error));
    EXPECT_EQ(error, "Unknown Shader Type");
    EXPECT_TRUE(registry->programs.empty());
}

// One in-memory compile request and its outcome. The type serves both as the request and as the
// type expected of the finished program.
struct CreateProgramCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const CreateProgramCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::string source;
    ProgramType type;  // what the record asks for; out of range for an unknown type
    // The meaning depends on the type: vertex and pixel entries for rasterization, ray generation
    // and miss for ray tracing, and only the main entry for compute. Either may be null.
    const char* mainEntry;
    const char* secondEntry;
    std::string error;  // empty: the compile succeeds
};

class CreateProgram : public ShaderTest, public ::testing::WithParamInterface<CreateProgramCase>
{
};

// Builds the request from a properties record instead of a metadata file, so there is no UUID to
// register the program under.
TEST_P(CreateProgram, CompilesInMemoryWithoutRegistering)
{
    const CreateProgramCase& testCase = GetParam();
    ZelvarEngine::ShaderCompileProperties properties;
    // The record holds the type as a plain integer, which lets the UnknownType case pass a value
    // outside the enumeration.
    properties.programType = static_cast<int32_t>(testCase.type);
    properties.shaderModel = "6_6";
    properties.mainEntry = testCase.mainEntry;
    properties.secondEntry = testCase.secondEntry;
    properties.includeDirectory = scratch.wstring();
    std::string error;
    // The source is handed over as pointer and length, and the unique_ptr owns the result, since
    // the registry keeps no reference to it.
    const std::unique_ptr<ShaderProgram> program(
        registry->CreateProgram(testCase.source.data(), testCase.source.size(), properties, error));

    if (testCase.error.empty())
    {
        ASSERT_TRUE(program) << error;
        EXPECT_EQ(program->GetProgramType(), testCase.type);
    }
    else
    {
        EXPECT_FALSE(program);
        EXPECT_THAT(error, HasSubstr(testCase.error));
    }
    // Holds after successful compiles too, not just after failures.
    EXPECT_TRUE(registry->programs.empty());
}

// ComputeWithoutEntry passes a null main entry and expects an error text; the same omission in a
// metadata file throws instead. RayTracingIsGlsl has no file name to show its language, so the
// program type alone has to select GLSL.
INSTANTIATE_TEST_SUITE_P(
    Registry, CreateProgram,
    ::testing::Values(
        CreateProgramCase{"Rasterization", kRasterSource, ProgramType::Rasterization, "vs_main", "ps_main",
                          ""},
        CreateProgramCase{"RayTracingIsGlsl", LibrarySource("globalColor"), ProgramType::RayTracing,
                          "rayGenMain", "missMain", ""},
        CreateProgramCase{"Compute", kComputeSource, ProgramType::Compute, "cs_main", nullptr, ""},
        CreateProgramCase{"ComputeWithoutEntry", kComputeSource, ProgramType::Compute, nullptr, nullptr,
                          "main entry"},
        CreateProgramCase{"UnknownType", kComputeSource, static_cast<ProgramType>(3), "cs_main", nullptr,
                          "Unknown Shader Type"},
        CreateProgramCase{"CompileError", "garbage", ProgramType::Compute, "cs_main", nullptr, "ERROR"}),
    CaseName());

// The shader is valid GLSL, so the refusal comes from its descriptor kind rather than from its
// syntax.
TEST_F(ShaderTest, DescriptorKindsTheEngineCannotBindFailTheCompile)
{
    // A combined image sampler has no place in the engine's layouts.
    std::string error;
    const auto program = Compile("combined.glsl", R"(
#version 460
layout(set = 0, binding = 4) uniform sampler2D albedo;
layout(location = 0) out vec4 color;
void main()
{
    color = texture(albedo, gl_FragCoord.xy);
}
)",
                                 MetadataJson(kUuid, "Rasterization", {{"psMain", "ps_main"}}), error);
    EXPECT_FALSE(program);
    // The message gives the name, set and binding as the shader declares them, so the descriptor
    // can be found in the source.
    EXPECT_THAT(error, HasSubstr("Unsupported descriptor \"albedo\" (set 0, binding 4)"));
    EXPECT_TRUE(registry->programs.empty());
}

// The shader lies in scratch/shaders and the process runs in scratch, and both folders hold a
// common/values.hlsli. Only the one beside the shader may be picked.
TEST_F(ShaderTest, IncludesResolveAgainstTheShaderFolderNotTheWorkingDirectory)
{
    std::filesystem::create_directories(scratch / "shaders/common");
    // Includes constants.hlsli without a folder, so this also checks that a nested include is
    // resolved from the folder of the file containing it.
    WriteShader("shaders/common/values.hlsli",
                "#include \"constants.hlsli\"\nstatic const float kValue = kConstant;\n", "");
    WriteShader("shaders/common/constants.hlsli", "static const float kConstant = 2.0;\n", "");
    // A decoy with the same relative path, where the process happens to run.
    std::filesystem::create_directories(scratch / "common");
    // If this file were picked, its #error would fail the compile and name the cause.
    WriteShader("common/values.hlsli", "#error the working directory was searched\n", "");

    const std::string source = "#include \"common/values.hlsli\"\n" + std::string(kComputeSource);
    // The working directory belongs to the whole process, so it is saved here and put back right
    // after the compile; otherwise later tests would run inside the scratch folder.
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    std::string error;
    // Replacing "= 1.0" with "= kValue" makes the shader depend on the included constant, so an
    // include that was silently skipped would fail the compile as well.
    const auto program = Compile("shaders/includes.hlsl", WithReplaced(source, "= 1.0", "= kValue"),
                                 MetadataJson(kUuid, "Compute", {{"csMain", "cs_main"}}), error);
    std::filesystem::current_path(workingDirectory);
    EXPECT_TRUE(program) << error;
}

// Exercises the programs that ship with the engine. One test loads them from their normal place,
// the others from a scratch copy that can be damaged freely.
class InternalPrograms : public ShaderTest
{
protected:
    // The folder that holds Assets, from which the tests below make their copies.
    const std::filesystem::path builtIns = ZelvarEngine::Platform::Application::GetExecutablePath();
};

TEST_F(InternalPrograms, LoadsTheThreeBuiltInProgramsByNameAndUuid)
{
    registry->LoadInternalPrograms();
    // Stops the test before the at() calls below, which throw when a name is missing.
    ASSERT_EQ(registry->internalPrograms.size(), 3u);
    EXPECT_EQ(registry->internalPrograms.at("G_Buffer_Program")->GetProgramType(),
              ProgramType::Rasterization);
    EXPECT_EQ(registry->internalPrograms.at("G_Buffer_RT_Global_Program")->GetProgramType(),
              ProgramType::RayTracing);
    EXPECT_EQ(registry->internalPrograms.at("Bezier_Curve_Compute_Program")->GetProgramType(),
              ProgramType::Compute);
    // The built-in programs are registered by UUID as well as by name, and three entries mean that
    // their UUIDs differ.
    EXPECT_EQ(registry->programs.size(), 3u);
}

// The shader file stays and only its metadata is removed. That is treated as a broken installation
// and ends the load with an exception.
TEST_F(InternalPrograms, MissingMetadataOfABuiltInProgramThrows)
{
    // Works on a copy, so that removing a file doesn't damage the assets other tests load.
    std::filesystem::copy(builtIns / "Assets", scratch / "Assets", std::filesystem::copy_options::recursive);
    std::filesystem::remove(scratch / "Assets/Shaders/curve_mesh_compute.cs.hlsl.json");
    try
    {
        registry->LoadInternalPrograms(scratch);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& exception)
    {
        EXPECT_STREQ(exception.what(), "Failed to open meta file");
    }
}

// The counterpart of the test above: with the shader file itself gone, the load doesn't throw but
// skips that program, so users of the map must expect a name to be absent.
TEST_F(InternalPrograms, AMissingBuiltInFileLeavesItsNameAbsent)
{
    std::filesystem::copy(builtIns / "Assets", scratch / "Assets", std::filesystem::copy_options::recursive);
    std::filesystem::remove(scratch / "Assets/Shaders/g_buffer_raster.hlsl");
    registry->LoadInternalPrograms(scratch);
    EXPECT_FALSE(registry->internalPrograms.contains("G_Buffer_Program"));
    // The other two programs still load, so one missing file doesn't stop the rest.
    EXPECT_EQ(registry->internalPrograms.size(), 2u);
}
}  // namespace
}  // namespace ZelvarTests
