// The programs the renderer and the editor ship: they compile into valid SPIR-V and declare what
// the contexts bind and set by name.
#include "ComputeDispatch.h"
#include "ShaderTestFixture.h"

#include "Compute/SPIRVComputeProgram.h"
#include "Core/Shaders/SpirvModuleTools.h"
#include "Rasterization/SPIRVRasterizationProgram.h"
#include "RayTracing/SPIRVRayTracingProgram.h"

#include <ZelvarEngine/Platform/Application.h>

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>

namespace ZelvarTests
{
namespace
{
using namespace ZelvarEngine::Rendering;
using namespace ZelvarEngine::Rendering::Vulkan;

struct ExpectedBinding
{
    std::string name;
    VkDescriptorType type;
};

// One shipped program and what it must declare. The two lists are held to different standards:
// bindings must be present with the right type and extra ones pass, while uniforms must match
// completely, in order and number.
struct BuiltInCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const BuiltInCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::string path;  // below the executable's folder
    ProgramType type;
    std::vector<ExpectedBinding> bindings;
    std::vector<UniformProperty> uniforms;
};

// ShaderTest already supplies the gtest base, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BuiltInPrograms : public ShaderTest, public ::testing::WithParamInterface<BuiltInCase>
{
};

TEST_P(BuiltInPrograms, CompileToValidModulesThatDeclareWhatTheEngineBinds)
{
    const BuiltInCase& testCase = GetParam();
    const std::filesystem::path path =
        ZelvarEngine::Platform::Application::GetExecutablePath() / testCase.path;
    std::string error;
    // The result is null when compilation fails and also when the program is not a
    // SPIRVShaderProgram, in which case the error text may not explain the failure.
    const auto program =
        std::dynamic_pointer_cast<SPIRVShaderProgram>(registry->CompileProgram(path.wstring(), error));
    ASSERT_TRUE(program) << error;
    EXPECT_EQ(program->GetProgramType(), testCase.type);

    const auto modules = ProgramModules(*program);
    EXPECT_FALSE(modules.empty());
    for (const std::vector<uint32_t>& module : modules) EXPECT_TRUE(ValidateModule(module, error)) << error;

    for (const ExpectedBinding& expected : testCase.bindings)
    {
        const BindingRecord* record = program->GetLayout().FindBinding(expected.name);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(record, nullptr) << expected.name;
        EXPECT_EQ(record->type, expected.type) << expected.name;
    }
    const ProgramPropertyList properties = program->GetLayout().BuildPropertyList();
    // Uniforms are reduced to name and size before the comparison, so the middle number in the
    // expected entries is not checked. Comparing whole vectors also catches a missing, extra or
    // reordered uniform.
    std::vector<std::pair<std::string, int32_t>> uniforms;
    for (const UniformProperty& uniform : properties.uniforms)
        uniforms.emplace_back(uniform.name, uniform.size);
    std::vector<std::pair<std::string, int32_t>> expectedUniforms;
    for (const UniformProperty& uniform : testCase.uniforms)
        expectedUniforms.emplace_back(uniform.name, uniform.size);
    EXPECT_EQ(uniforms, expectedUniforms);
}

// Sizes are in bytes: 4 for one float, 12 for three, 16 for four. The curve program's uniforms add
// up to 12 + 4 + 12 + 4 + 12 = 44 bytes, the same eleven floats the dispatch test below packs by
// hand. An empty last list states that the program has no uniforms, and one that gained any would
// fail.
INSTANTIATE_TEST_SUITE_P(
    Shaders, BuiltInPrograms,
    ::testing::Values(BuiltInCase{"GBufferRaster",
                                  "Assets/Shaders/g_buffer_raster.hlsl",
                                  ProgramType::Rasterization,
                                  {{"_CameraData", VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC},
                                   {"_ObjectTransformData", VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC}},
                                  {}},
                      BuiltInCase{"GBufferRayTracingGlobal",
                                  "Assets/Shaders/g_buffer_rt_global.lib.glsl",
                                  ProgramType::RayTracing,
                                  {{"_PositionTexture", VK_DESCRIPTOR_TYPE_STORAGE_IMAGE},
                                   {"_NormalTexture", VK_DESCRIPTOR_TYPE_STORAGE_IMAGE},
                                   {"_MaskTexture", VK_DESCRIPTOR_TYPE_STORAGE_IMAGE},
                                   {"_OutputTexture", VK_DESCRIPTOR_TYPE_STORAGE_IMAGE},
                                   {"_RTScene", VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR},
                                   {"_CameraData", VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC}},
                                  {}},
                      BuiltInCase{"BezierCurveCompute",
                                  "Assets/Shaders/curve_mesh_compute.cs.hlsl",
                                  ProgramType::Compute,
                                  {{"_vertexBuffer", VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC}},
                                  {{"controlPoint1", 0, 12},
                                   {"tileFactor", 1, 4},
                                   {"controlPoint2", 2, 12},
                                   {"curveLength", 3, 4},
                                   {"controlPoint3", 4, 12}}},
                      BuiltInCase{
                          "EditorPreview",
                          "Assets/Editor/Shaders/preview.hlsl",
                          ProgramType::Rasterization,
                          {{"_CameraData", VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC},
                           {"_LightData", VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC},
                           {"_ObjectTransformData", VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC}},
                          {{"color", 0, 16}, {"ambient", 1, 4}, {"diffuse", 2, 4}, {"specular", 3, 4}}}),
    CaseName());

// A built-in program loaded the way the device manager loads it.
class BuiltInProgram : public ShaderTest
{
protected:
    // Returns null both for an unknown name and for a program of another type, so tests assert on
    // the result first. The internal programs are loaded on each call, before the lookup.
    template <typename Program>
    std::shared_ptr<Program> Load(const std::string& name)
    {
        registry->LoadInternalPrograms();
        const auto found = registry->internalPrograms.find(name);
        return found == registry->internalPrograms.end() ? nullptr
                                                         : std::dynamic_pointer_cast<Program>(found->second);
    }
};

TEST_F(BuiltInProgram, RayTracingLibraryIsGlobalWithMissColorInItsShaderRecord)
{
    const auto library = Load<RayTracing::SPIRVRayTracingProgram>("G_Buffer_RT_Global_Program");
    ASSERT_TRUE(library);
    EXPECT_NE(library->GetRayGenerationEntry(), nullptr);
    EXPECT_NE(library->GetMissEntry(), nullptr);
    EXPECT_TRUE(library->HasHitShader());
    // Fatal, so that the element checks below do not index an empty list.
    ASSERT_EQ(library->shaderRecordFields.size(), 1u);
    EXPECT_EQ(library->shaderRecordFields[0].name, "missColor");
    // 16 bytes hold a colour of four floats.
    EXPECT_EQ(library->shaderRecordFields[0].size, 16);
}

// The hybrid renderer's spline pass: the curve program fills (segments + 1) vertices.
TEST_F(BuiltInProgram, BezierCurveWritesOneVertexPerSampleOfTheCurve)
{
    const auto program = Load<Compute::SPIRVComputeProgram>("Bezier_Curve_Compute_Program");
    ASSERT_TRUE(program);

    constexpr uint32_t kSegments = 10;
    constexpr uint32_t kVertexCount = kSegments + 1;
    // The checks below read the position from floats 0 to 2, the texture u from 3, the normal from
    // 5 to 7 and the tangent from 8 to 10. Float 4 is not checked. A change to the shader's vertex
    // layout has to be repeated here and in those indices.
    constexpr size_t kFloatsPerVertex = 11;
    const std::array<float, 3> p1{0.0f, 0.0f, 0.0f}, p2{1.0f, 2.0f, 0.0f}, p3{2.0f, 0.0f, 1.0f};
    const float tileFactor = 0.5f;
    const float curveLength = 4.0f;
    // Each scalar fills the fourth float after a point, so the points start at bytes 0, 16 and 32
    // and the block ends at 44 without padding. The order must stay that of the uniforms listed
    // for BezierCurveCompute.
    std::array<float, 11> push{p1[0], p1[1],       p1[2], tileFactor, p2[0], p2[1],
                               p2[2], curveLength, p3[0], p3[1],      p3[2]};
    std::vector<std::byte> pushBytes(sizeof push);
    std::memcpy(pushBytes.data(), push.data(), sizeof push);

    // 11 vertices of 11 floats make 121 floats, or 484 bytes.
    HostBuffer vertices(kVertexCount * kFloatsPerVertex * sizeof(float),
                        VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    DispatchCompute(*program, {{0, &vertices}}, pushBytes, kVertexCount);
    std::vector<float> written(kVertexCount * kFloatsPerVertex);
    vertices.Read(written.data(), written.size() * sizeof(float));

    for (uint32_t i = 0; i < kVertexCount; ++i)
    {
        // Runs from 0 at the first vertex to exactly 1 at vertex 10, which is why ten segments
        // need eleven vertices and why both end points of the curve are covered.
        const float t = static_cast<float>(i) / kSegments;
        const float u = 1.0f - t;
        const float* vertex = &written[i * kFloatsPerVertex];
        for (int axis = 0; axis < 3; ++axis)
        {
            // The quadratic Bezier formula, worked out independently of the shader. At vertex 5, t
            // and u are both 0.5, so the weights are 0.25, 0.5 and 0.25 and the expected position
            // is (1, 1, 0.25).
            const float expected = u * u * p1[axis] + 2.0f * u * t * p2[axis] + t * t * p3[axis];
            EXPECT_NEAR(vertex[axis], expected, 1e-5f) << "vertex " << i << " axis " << axis;
        }
        // The texture coordinate grows evenly with t and uses the length passed in, not one
        // measured from the points. With length 4 and factor 0.5 it runs from 0 to 2 and is 1 at
        // vertex 5.
        EXPECT_NEAR(vertex[3], t * curveLength * tileFactor, 1e-5f) << "u of vertex " << i;
        const float normalLength = std::hypot(vertex[5], vertex[6], vertex[7]);
        const float tangentLength = std::hypot(vertex[8], vertex[9], vertex[10]);
        EXPECT_NEAR(normalLength, 1.0f, 1e-4f);
        EXPECT_NEAR(tangentLength, 1.0f, 1e-4f);
        // A dot product of zero means a right angle. Since both vectors were just checked to have
        // length 1, the tolerance limits the cosine of the angle between them.
        EXPECT_NEAR(vertex[5] * vertex[8] + vertex[6] * vertex[9] + vertex[7] * vertex[10], 0.0f, 1e-4f)
            << "normal and tangent of vertex " << i << " are perpendicular";
    }
}
}  // namespace
}  // namespace ZelvarTests
