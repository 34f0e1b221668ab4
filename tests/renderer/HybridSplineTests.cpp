// Splines in the hybrid context: the curve buffer follows the segment count, the curve is
// regenerated only in frames where its renderer is marked changed, and what is drawn follows.
#include "HybridTestSupport.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using Vulkan::Hybrid::VulkanSplinePipelineModule;

// An arc over the middle of the view, five units ahead.
const Engine::Vector3 kLeft{-1.5f, 0.0f, 5.0f};
const Engine::Vector3 kApex{0.0f, 1.5f, 5.0f};
const Engine::Vector3 kRight{1.5f, 0.0f, 5.0f};
constexpr uint32_t kMiddleColumn = 16;

class HybridSplineTest : public HybridContextTest
{
};

TEST_F(HybridSplineTest, TenSegmentsGetElevenVerticesOf44Bytes)
{
    const auto renderer = AddSpline(kLeft, kApex, kRight, 10);
    PrepareAndRender();

    ASSERT_EQ(context->GetSplineModules().size(), 1u);
    const VulkanSplinePipelineModule& module = *context->GetSplineModules().front();
    EXPECT_EQ(module.GetVertexBuffer().GetSize(), 484u);
    EXPECT_EQ(module.GetVertexCount(), 11u);
    // The first frame generated the curve and cleared the mark.
    EXPECT_FALSE(renderer->isChanged);
}

TEST_F(HybridSplineTest, AFrameWithoutAChangedSplineKeepsTheOldCurve)
{
    const auto renderer = AddSpline(kLeft, kApex, kRight);
    const std::vector<uint32_t> arc = LitRows(PrepareAndRender(), kMiddleColumn);
    ASSERT_FALSE(arc.empty());

    // Moved without the mark: nothing is regenerated, the old curve is drawn.
    renderer->curve.point2 = {0.0f, -1.5f, 5.0f};
    EXPECT_EQ(LitRows(RenderAndRead(*context), kMiddleColumn), arc);

    // Marked: the next frame draws the moved curve.
    renderer->isChanged = true;
    const std::vector<uint32_t> moved = LitRows(RenderAndRead(*context), kMiddleColumn);
    ASSERT_FALSE(moved.empty());
    EXPECT_GT(moved.front(), arc.back()) << "the apex moved from above the middle to below it";
    EXPECT_FALSE(renderer->isChanged);
}

TEST_F(HybridSplineTest, ARaisedSegmentCountGrowsTheBufferAndBendsTheLine)
{
    // One segment draws the straight chord through the middle row.
    const auto renderer = AddSpline(kLeft, kApex, kRight, 1);
    const std::vector<uint32_t> chord = LitRows(PrepareAndRender(), kMiddleColumn);
    const VulkanSplinePipelineModule& module = *context->GetSplineModules().front();
    ASSERT_EQ(module.GetVertexCount(), 2u);

    renderer->segmentCount = 40;
    renderer->isChanged = true;
    const std::vector<uint32_t> arc = LitRows(RenderAndRead(*context), kMiddleColumn);

    EXPECT_EQ(module.GetVertexCount(), 41u);
    EXPECT_EQ(module.GetVertexBuffer().GetSize(), 41u * VulkanSplinePipelineModule::kVertexSize);
    ASSERT_FALSE(chord.empty());
    ASSERT_FALSE(arc.empty());
    EXPECT_LT(arc.back(), chord.front()) << "the curve's apex lies above the chord";
}

TEST_F(HybridSplineTest, SegmentCountsOutsideTheRangeAreLimitedWithAWarning)
{
    const struct
    {
        int32_t segments;
        uint32_t vertices;
    } cases[] = {{0, 2}, {-5, 2}, {20000, 10001}};
    for (const auto& testCase : cases)
    {
        scene->entities.clear();
        AddSpline(kLeft, kApex, kRight, testCase.segments);
        const size_t logBefore = Engine::Logger::GetCount();

        PrepareAndRender();

        ASSERT_EQ(context->GetSplineModules().size(), 1u);
        EXPECT_EQ(context->GetSplineModules().front()->GetVertexCount(), testCase.vertices)
            << testCase.segments;
        ASSERT_GT(Engine::Logger::GetCount(), logBefore);
        EXPECT_NE(Engine::Logger::GetEntry(logBefore).message.find("out of the range"), std::string::npos);
    }
}

// Draws the line in white scaled by the spline's width over ten.
const std::string kWidthSource = std::string(kTestRasterPrelude) + R"(
struct Values
{
    float4 color;
    float _width;
};
[[vk::push_constant]] ConstantBuffer<Values> values;

float4 vs_main([[vk::location(0)]] float3 position : POSITION) : SV_Position
{
    return mul(_CameraData.projection, mul(_ObjectTransformData[0].viewModel, float4(position, 1.0)));
}

float4 ps_main() : SV_Target
{
    return float4(values.color.rgb * values._width / 10.0, 1.0);
}
)";

int BrightestInColumn(const Engine::Rendering::FramePixels& frame, uint32_t x)
{
    int brightest = 0;
    for (uint32_t y = 0; y < frame.height; ++y)
    {
        brightest = std::max(brightest, PixelAt(frame, x, y).r);
    }
    return brightest;
}

TEST_F(HybridSplineTest, TheWidthIsPushedFromTheRendererOnlyWhenTheCurveIsRegenerated)
{
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zelvar-spline-" + std::to_string(getpid()));
    const auto program =
        CompileSource(scratch, "width.hlsl", kWidthSource.c_str(), "0a7b4c5d-6e8f-4a9b-8c1d-2e3f4a5b6c7d",
                      R"("type": "Rasterization", "model": "6_6", "vsMain": "vs_main", "psMain": "ps_main")");
    std::filesystem::remove_all(scratch);
    ASSERT_TRUE(program);
    const auto renderer = AddSpline(kLeft, kApex, kRight);
    renderer->material = Manager().CreateMaterialFactory()->CreateMaterial(program);
    renderer->material->SetColor("color", {1.0f, 1.0f, 1.0f, 1.0f});
    renderer->width = 5.0f;
    EXPECT_NEAR(BrightestInColumn(PrepareAndRender(), kMiddleColumn), 128, 1);

    renderer->width = 10.0f;
    EXPECT_NEAR(BrightestInColumn(RenderAndRead(*context), kMiddleColumn), 128, 1);

    renderer->isChanged = true;
    EXPECT_EQ(BrightestInColumn(RenderAndRead(*context), kMiddleColumn), 255);
}

TEST_F(HybridSplineTest, SplinesWithoutAUsableMaterialAreLeftOutWithTheReason)
{
    const struct
    {
        std::shared_ptr<Engine::Rendering::Material> material;
        std::string reason;
    } cases[] = {
        {nullptr, "has no material"},
        {std::make_shared<Engine::Rendering::Material>(nullptr), "has no rasterization program"},
    };
    for (const auto& testCase : cases)
    {
        scene->entities.clear();
        AddSpline(kLeft, kApex, kRight)->material = testCase.material;
        const size_t logBefore = Engine::Logger::GetCount();

        const Engine::Rendering::FramePixels frame = PrepareAndRender();

        EXPECT_TRUE(LitRows(frame, kMiddleColumn).empty());
        ASSERT_EQ(Engine::Logger::GetCount(), logBefore + 1);
        EXPECT_NE(Engine::Logger::GetEntry(logBefore).message.find(testCase.reason), std::string::npos)
            << Engine::Logger::GetEntry(logBefore).message;
    }
}
}  // namespace
}  // namespace RendererTests
