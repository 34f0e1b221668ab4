// Splines in the hybrid context: the whole curve is drawn at any segment count (the curve
// buffer follows the count), the curve is regenerated only in frames where its renderer is
// marked changed, and what is drawn follows.
#include "HybridTestSupport.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace RendererTests
{
namespace
{
// An arc over the middle of the view, five units ahead.
const Engine::Vector3 kLeft{-1.5f, 0.0f, 5.0f};
const Engine::Vector3 kApex{0.0f, 1.5f, 5.0f};
const Engine::Vector3 kRight{1.5f, 0.0f, 5.0f};
constexpr uint32_t kMiddleColumn = 16;

class HybridSplineTest : public HybridContextTest
{
};

// The first and last columns holding a lit pixel.
std::pair<uint32_t, uint32_t> LitColumnSpan(const Engine::Rendering::FramePixels& frame)
{
    std::pair<uint32_t, uint32_t> span{frame.width, 0};
    for (uint32_t x = 0; x < frame.width; ++x)
    {
        if (!LitRows(frame, x).empty())
        {
            span = {std::min(span.first, x), x};
        }
    }
    return span;
}

// The arc is symmetric about the middle column: drawn whole, its line ends as far left of the
// middle as right of it (within a pixel), whatever the number of segments.
::testing::AssertionResult DrawnFromEndToEnd(const Engine::Rendering::FramePixels& frame)
{
    const auto [first, last] = LitColumnSpan(frame);
    if (first > last)
    {
        return ::testing::AssertionFailure() << "nothing is drawn";
    }
    const int leftReach = static_cast<int>(kMiddleColumn) - static_cast<int>(first);
    const int rightReach = static_cast<int>(last) - static_cast<int>(kMiddleColumn);
    if (leftReach < 4 || std::abs(leftReach - rightReach) > 1)
    {
        return ::testing::AssertionFailure() << "the line runs from column " << first << " to " << last;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(HybridSplineTest, EverySegmentIsDrawnAndTheFirstFrameClearsTheMark)
{
    for (const int32_t segments : {1, 2, 4, 10})
    {
        scene->entities.clear();
        const auto renderer = AddSpline(kLeft, kApex, kRight, segments);
        EXPECT_TRUE(DrawnFromEndToEnd(PrepareAndRender())) << segments << " segments";
        // The first frame generated the curve and cleared the mark.
        EXPECT_FALSE(renderer->isChanged);
    }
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
    const Engine::Rendering::FramePixels chordFrame = PrepareAndRender();
    const std::vector<uint32_t> chord = LitRows(chordFrame, kMiddleColumn);
    EXPECT_TRUE(DrawnFromEndToEnd(chordFrame));

    renderer->segmentCount = 40;
    renderer->isChanged = true;
    const Engine::Rendering::FramePixels arcFrame = RenderAndRead(*context);
    const std::vector<uint32_t> arc = LitRows(arcFrame, kMiddleColumn);

    // All 41 vertices were written and drawn: the line still reaches the right end.
    EXPECT_TRUE(DrawnFromEndToEnd(arcFrame));
    ASSERT_FALSE(chord.empty());
    ASSERT_FALSE(arc.empty());
    EXPECT_LT(arc.back(), chord.front()) << "the curve's apex lies above the chord";
}

TEST_F(HybridSplineTest, SegmentCountsOutsideTheRangeAreLimitedWithAWarning)
{
    const struct
    {
        int32_t segments;
        int32_t limited;
    } cases[] = {{0, 1}, {-5, 1}, {20000, 10000}};
    for (const auto& testCase : cases)
    {
        scene->entities.clear();
        AddSpline(kLeft, kApex, kRight, testCase.limited);
        const Engine::Rendering::FramePixels expected = PrepareAndRender();

        scene->entities.clear();
        AddSpline(kLeft, kApex, kRight, testCase.segments);
        const size_t logBefore = Engine::Logger::GetCount();
        const Engine::Rendering::FramePixels frame = PrepareAndRender();

        EXPECT_TRUE(DrawnFromEndToEnd(frame)) << testCase.segments;
        EXPECT_EQ(frame.rgba, expected.rgba)
            << testCase.segments << " segments are drawn as " << testCase.limited;
        ASSERT_GT(Engine::Logger::GetCount(), logBefore);
        const std::string& warning = Engine::Logger::GetEntry(logBefore).message;
        EXPECT_NE(warning.find("out of the range 1 to 10000; drawn with " + std::to_string(testCase.limited)),
                  std::string::npos)
            << warning;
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
