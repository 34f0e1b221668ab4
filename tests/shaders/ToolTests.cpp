// The zelvar-shader command: JSON for the shipped programs, errors on stderr with exit code 1.
#include "ChildProcess.h"
#include "ShaderTestFixture.h"

#include <ZelvarEngine/Platform/Application.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <gmock/gmock.h>

namespace ZelvarTests
{
namespace
{
using ::testing::HasSubstr;

// Runs the tool with `arguments`.
ZelvarTestSupport::ProcessResult RunTool(const std::vector<std::string>& arguments)
{
    return ZelvarTestSupport::RunProcess(ZELVAR_SHADER_TOOL_PATH, arguments);
}

// One program to run the tool on and what its JSON must contain. The name also becomes part of the
// test's name through CaseName, so it must be unique in the suite and made of letters, digits or
// underscores.
struct ToolCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const ToolCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::string path;  // below the executable's folder
    std::string type;
    // JSON pointers into the output and the values expected there.
    std::vector<std::pair<std::string, boost::json::value>> facts;
};

// Takes SetUp and TearDown from ShaderTest and the case from the parameter interface, so the
// fixture's validation check also runs around each run of the tool.
class ToolOutput : public ShaderTest, public ::testing::WithParamInterface<ToolCase>
{
};

TEST_P(ToolOutput, PrintsTheProgramAsJson)
{
    const ToolCase& testCase = GetParam();
    const auto path = ZelvarEngine::Platform::Application::GetExecutablePath() / testCase.path;
    const ZelvarTestSupport::ProcessResult run = RunTool({path.string()});
    // Stops here on failure and shows the tool's error text, since parsing output that is not JSON
    // would throw and hide the cause.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const boost::json::value json = boost::json::parse(run.out);
    EXPECT_EQ(json.at("type"), boost::json::value(testCase.type));
    // These keys must be present for every kind of program, even one that has nothing to list: an
    // empty array passes, a missing key does not.
    for (const char* key :
         {"entryPoints", "bindings", "samplers", "pushConstantGroups", "shaderRecordFields"})
        EXPECT_TRUE(json.at(key).is_array()) << key;
    EXPECT_TRUE(json.at_pointer("/properties/uniforms").is_array());
    EXPECT_TRUE(json.at_pointer("/properties/resources").is_array());
    // A pointer that leads nowhere throws, which GoogleTest reports as a failure. Values are
    // compared whole, so an expected object must have exactly the same keys as the output, though
    // their order does not matter.
    for (const auto& [pointer, expected] : testCase.facts)
        EXPECT_EQ(json.at_pointer(pointer), expected) << pointer;
}

// Boost.JSON reads a braced list as an object when each element is a pair starting with a string,
// and otherwise as an array. So {{"name", "cs_main"}, {"stage", "compute"}} is an object, while
// {"color", "ambient", "diffuse", "specular"} is an array of four strings. The GBufferRaster case
// spells out a complete binding, so a key added to the tool's bindings must be added there too.
INSTANTIATE_TEST_SUITE_P(
    Tool, ToolOutput,
    ::testing::Values(
        ToolCase{"Preview",
                 "Assets/Editor/Shaders/preview.hlsl",
                 "Rasterization",
                 {{"/entryPoints/0", {{"name", "vs_main"}, {"stage", "vertex"}}},
                  {"/entryPoints/1/stage", "pixel"},
                  {"/properties/uniforms/0", {{"name", "color"}, {"index", 0}, {"size", 16}}},
                  {"/properties/uniforms/3/name", "specular"},
                  {"/pushConstantGroups/0/members", {"color", "ambient", "diffuse", "specular"}}}},
        ToolCase{"GBufferRaster",
                 "Assets/Shaders/g_buffer_raster.hlsl",
                 "Rasterization",
                 {{"/bindings/0",
                   {{"name", "_CameraData"},
                    {"set", 0},
                    {"binding", 0},
                    {"type", "UNIFORM_BUFFER_DYNAMIC"},
                    {"count", 1},
                    {"unbounded", false},
                    {"dynamicOffsetIndex", 0}}}}},
        ToolCase{"RayTracingGlobal",
                 "Assets/Shaders/g_buffer_rt_global.lib.glsl",
                 "RayTracing",
                 {{"/entryPoints/0/stage", "raygen"},
                  {"/entryPoints/1/stage", "miss"},
                  {"/entryPoints/2/stage", "closesthit"},
                  {"/shaderRecordFields/0", {{"name", "missColor"}, {"offset", 0}, {"size", 16}}},
                  {"/bindings/7/name", "_vertexBufferArray"},
                  {"/bindings/7/count", 200},
                  {"/bindings/7/unbounded", true}}},
        ToolCase{"CurveCompute",
                 "Assets/Shaders/curve_mesh_compute.cs.hlsl",
                 "Compute",
                 {{"/entryPoints/0", {{"name", "cs_main"}, {"stage", "compute"}}},
                  {"/pushConstantGroups/0/size", 44},
                  {"/bindings/0/type", "STORAGE_BUFFER_DYNAMIC"}}}),
    CaseName());

// A broken input and a piece of the message it must produce. Source and metadata are passed to
// WriteShader, which leaves out the metadata file when its text is empty.
struct ToolErrorCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const ToolErrorCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::string source;    // empty: no file argument at all
    std::string metadata;  // empty: no metadata file
    std::string message;
};

// Needs ShaderTest for its scratch folder, where the broken shader is written and later removed by
// TearDown.
class ToolErrors : public ShaderTest, public ::testing::WithParamInterface<ToolErrorCase>
{
};

TEST_P(ToolErrors, GoToStderrWithExitCodeOne)
{
    const ToolErrorCase& testCase = GetParam();
    std::vector<std::string> arguments;
    // An empty source gives the tool no argument instead of an empty file, which is how the
    // NoArguments case reaches the usage message.
    if (!testCase.source.empty())
        arguments.push_back(WriteShader("shader.hlsl", testCase.source, testCase.metadata).string());
    const ZelvarTestSupport::ProcessResult run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 1);
    // Nothing may be printed to stdout on failure, so a caller reading JSON there never gets part
    // of a result.
    EXPECT_EQ(run.out, "");
    // Only a part of the message is compared, so paths or compiler details around it may vary.
    EXPECT_THAT(run.err, HasSubstr(testCase.message));
}

// Each case breaks one thing. NoMetadata has a valid shader, so only the absent file can fail it.
// BracketsNestTooDeep uses 5000 brackets against a limit of 1000. IncludesItself works only
// because the test writes every source as shader.hlsl, the name it includes; renaming that file
// would turn it into a missing include. The cases with metadata may share a uuid because each runs
// the tool in a process of its own.
INSTANTIATE_TEST_SUITE_P(
    Tool, ToolErrors,
    ::testing::Values(ToolErrorCase{"NoArguments", "", "", "Usage: zelvar-shader FILE"},
                      ToolErrorCase{"NoMetadata", "float4 ps_main() : SV_Target0 { return 1; }", "",
                                    "Failed to open meta file"},
                      ToolErrorCase{"CompileError", "float4 ps_main() : SV_Target0 { return }",
                                    MetadataJson("1a2b3c4d-5e6f-4a8b-9c0d-1e2f3a4b5c6d", "Rasterization",
                                                 {{"psMain", "ps_main"}}),
                                    "Error in compiling Pixel Stage: "},
                      ToolErrorCase{"BracketsNestTooDeep",
                                    "float4 ps_main() : SV_Target0 { return " + std::string(5000, '(') + "1" +
                                        std::string(5000, ')') + "; }",
                                    MetadataJson("1a2b3c4d-5e6f-4a8b-9c0d-1e2f3a4b5c6d", "Rasterization",
                                                 {{"psMain", "ps_main"}}),
                                    "brackets nest deeper than 1000 levels"},
                      ToolErrorCase{"IncludesItself",
                                    "#include \"shader.hlsl\"\nfloat4 ps_main() : SV_Target0 { return 1; }",
                                    MetadataJson("1a2b3c4d-5e6f-4a8b-9c0d-1e2f3a4b5c6d", "Rasterization",
                                                 {{"psMain", "ps_main"}}),
                                    "includes nest deeper than 32 levels"}),
    CaseName());
}  // namespace
}  // namespace ZelvarTests
