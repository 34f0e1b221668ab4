// How HLSL shaders must declare the engine's matrices: Matrix4 is row-major in memory and
// multiplies column vectors. A compute shader reads one matrix from a uniform block and a
// storage buffer, declared in each packing, and multiplies a vector both ways on the device.
#include "ComputeDispatch.h"
#include "ShaderTestFixture.h"

#include "Compute/SPIRVComputeProgram.h"

#include <ZelvarEngine/Math/Matrix4.h>

#include <gmock/gmock.h>

#include <array>
#include <cstring>

namespace ZelvarTests
{
namespace
{
using namespace ZelvarEngine;
using namespace ZelvarEngine::Rendering::Vulkan;

// Each shader reads the engine's matrix M and vector v declared in several ways and writes M * v
// four times. Bindings: 0 a uniform block {M, M, v}, 1 a storage buffer {M}, 2 a uniform block
// {M}, 3 the results.
constexpr const char* kHlslSource = R"(
[[vk::binding(0, 0)]] cbuffer Camera
{
    row_major float4x4 rowMajorMatrix;
    float4x4 defaultMatrix;
    float4 operand;
};

struct StoredMatrix
{
    row_major float4x4 value;
};
[[vk::binding(1, 0)]] StructuredBuffer<StoredMatrix> storedMatrices;

#pragma pack_matrix(row_major)
struct PackedMatrix
{
    float4x4 value;
};
[[vk::binding(2, 0)]] ConstantBuffer<PackedMatrix> packedMatrix;
[[vk::binding(3, 0)]] RWStructuredBuffer<float4> results;

[numthreads(1, 1, 1)]
void cs_main()
{
    results[0] = mul(rowMajorMatrix, operand);
    results[1] = mul(storedMatrices[0].value, operand);
    results[2] = mul(packedMatrix.value, operand);
    results[3] = mul(operand, defaultMatrix);
}
)";

constexpr const char* kGlslSource = R"(
#version 460
layout(local_size_x = 1) in;
layout(set = 0, binding = 0) uniform Camera
{
    layout(row_major) mat4 rowMajorMatrix;
    mat4 defaultMatrix;
    vec4 operand;
};
layout(set = 0, binding = 1, std430) readonly buffer Stored
{
    layout(row_major) mat4 value;
} stored;
layout(set = 0, binding = 2, row_major) uniform Packed
{
    mat4 value;
} packedMatrix;
layout(set = 0, binding = 3, std430) writeonly buffer Results
{
    vec4 values[];
} results;

void main()
{
    results.values[0] = rowMajorMatrix * operand;
    results.values[1] = stored.value * operand;
    results.values[2] = packedMatrix.value * operand;
    results.values[3] = operand * defaultMatrix;
}
)";

constexpr size_t kResultCount = 4;
using Vector4 = std::array<float, 4>;

Vector4 Multiply(const Matrix4& matrix, const Vector4& v)
{
    Vector4 result{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) result[row] += matrix(row, column) * v[column];
    return result;
}

struct DeclarationCase
{
    std::string name;
    std::string fileName;
    std::string source;
};

class MatrixConvention : public ShaderTest, public ::testing::WithParamInterface<DeclarationCase>
{
};

TEST_P(MatrixConvention, EveryDocumentedDeclarationReadsTheEngineMatrixAsIs)
{
    const DeclarationCase& testCase = GetParam();
    auto program = CompileAs<Compute::SPIRVComputeProgram>(
        testCase.fileName, testCase.source,
        MetadataJson("7d3e9f10-2a4b-4c5d-8e6f-a0b1c2d3e4f5", "Compute", {{"csMain", "cs_main"}}));
    ASSERT_TRUE(program);

    const Matrix4 matrix = Matrix4::Translation({1.0f, 2.0f, 3.0f}) *
                           Matrix4::Rotation({0.0f, 1.0f, 0.0f}, 30.0f) * Matrix4::Scale({2.0f, 3.0f, 4.0f});
    const Vector4 operand{1.0f, -2.0f, 0.5f, 1.0f};
    // The blocks as the engine writes them: Matrix4's 64 bytes copied unchanged.
    std::array<float, 36> camera{};
    std::memcpy(camera.data(), matrix.Data(), 64);
    std::memcpy(camera.data() + 16, matrix.Data(), 64);
    std::memcpy(camera.data() + 32, operand.data(), 16);

    HostBuffer cameraBuffer(sizeof camera, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    HostBuffer storedBuffer(64, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
    HostBuffer packedBuffer(64, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    HostBuffer resultBuffer(kResultCount * sizeof(Vector4), VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
    cameraBuffer.Write(camera.data(), sizeof camera);
    storedBuffer.Write(matrix.Data(), 64);
    packedBuffer.Write(matrix.Data(), 64);
    DispatchCompute(*program,
                    {{0, &cameraBuffer}, {1, &storedBuffer}, {2, &packedBuffer}, {3, &resultBuffer}}, {}, 1);
    std::array<Vector4, kResultCount> computed{};
    resultBuffer.Read(computed.data(), sizeof computed);

    const Vector4 expected = Multiply(matrix, operand);
    const char* forms[kResultCount] = {"row-major member of a block", "row-major member of a storage buffer",
                                       "block declared under row-major packing",
                                       "default packing, vector on the left"};
    for (size_t i = 0; i < kResultCount; ++i)
        EXPECT_THAT(computed[i], ::testing::Pointwise(::testing::FloatNear(1e-5f), expected)) << forms[i];
}

INSTANTIATE_TEST_SUITE_P(Shaders, MatrixConvention,
                         ::testing::Values(DeclarationCase{"Hlsl", "matrices.hlsl", kHlslSource},
                                           DeclarationCase{"Glsl", "matrices.glsl", kGlslSource}),
                         CaseName());
}  // namespace
}  // namespace ZelvarTests
