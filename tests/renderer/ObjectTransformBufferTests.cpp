// How the per-entity transform buffer lays out its elements: aligned for dynamic offsets for the
// rasterising contexts, back to back for ray-tracing shaders that index it as an array (a traced
// global library reading the array is in the ray-tracing scene tests).
#include "Core/Scene/ObjectTransformBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace RendererTests
{
namespace
{
using ZelvarEngine::Rendering::Vulkan::TransformPacking;

struct StrideCase
{
    std::string name;
    TransformPacking packing;
    VkDeviceSize offsetAlignment;
    uint32_t stride;
};

class ObjectTransformStrideTest : public ::testing::TestWithParam<StrideCase>
{
};

TEST_P(ObjectTransformStrideTest, FollowsThePacking)
{
    EXPECT_EQ(ZelvarEngine::Rendering::Vulkan::ObjectTransformStride(GetParam().packing,
                                                                     GetParam().offsetAlignment),
              GetParam().stride);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ObjectTransformStrideTest,
    ::testing::Values(StrideCase{"DynamicOffsetsAlignedTo64", TransformPacking::DynamicOffsets, 64, 192},
                      StrideCase{"DynamicOffsetsAlignedTo128", TransformPacking::DynamicOffsets, 128, 256},
                      StrideCase{"DynamicOffsetsAlignedTo256", TransformPacking::DynamicOffsets, 256, 256},
                      StrideCase{"ArrayAlignedTo256", TransformPacking::Array, 256, 192},
                      StrideCase{"ArrayAlignedTo16", TransformPacking::Array, 16, 192}),
    [](const ::testing::TestParamInfo<StrideCase>& param) { return param.param.name; });

}  // namespace
}  // namespace RendererTests
