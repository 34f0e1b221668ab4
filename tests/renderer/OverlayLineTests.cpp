// The scene view's overlay lines: drawn over or into the scene through its camera, in their own
// colours, across scene and size changes, and from a vertex buffer that grows with the lines.
#include "RendererTestSupport.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using Engine::Color;
using Engine::Rendering::OverlayLine;
using Engine::Rendering::OverlayLines;

constexpr uint16_t kSize = 64;
const Color kRed{1.0f, 0.0f, 0.0f};
const Color kBlue{0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f};

// A line across the whole view through the centres of pixel row `y` (or column `x`), `depth` ahead.
OverlayLine Row(float y, float depth, Color color, uint16_t size = kSize)
{
    return {PixelCentreAt(-2.0f, y, depth, size), PixelCentreAt(size + 1.0f, y, depth, size), color};
}
OverlayLine Column(float x, float depth, Color color)
{
    return {PixelCentreAt(x, -2.0f, depth, kSize), PixelCentreAt(x, kSize + 1.0f, depth, kSize), color};
}

Rgba Expected(const Color& color)
{
    const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255.0f)); };
    return {channel(color.r), channel(color.g), channel(color.b), 255};
}

bool SameColour(const Rgba& actual, const Rgba& expected)
{
    return std::abs(actual.r - expected.r) <= 1 && std::abs(actual.g - expected.g) <= 1 &&
           std::abs(actual.b - expected.b) <= 1;
}

// A sphere of radius 1 four units ahead: it covers the view's middle (about pixels 18 to 46 of
// row 32) and is nearer than lines at depth 6, farther than lines at depth 2.
class OverlayLineTest : public RendererTest
{
public:
    void SetUp() override
    {
        RendererTest::SetUp();
        window = MakeOffscreenWindow(kSize, kSize);
        context = MakeEditorContext(window);
        ASSERT_NE(context, nullptr);
        scene = MakeScene();
        AddSphere(*scene, {0.0f, 0.0f, 4.0f}, 1.0f);
    }

    std::shared_ptr<Engine::Platform::GraphicWindow> window;
    std::shared_ptr<Vulkan::Rasterization::VulkanEditorGraphicContext> context;
    std::shared_ptr<Engine::Scene> scene;
};

struct PixelCheck
{
    uint32_t x = 0;
    uint32_t y = 0;
    std::optional<Color> color;  // none: the pixel shows what the frame without lines shows
};

struct PixelCase
{
    std::string name;
    friend void PrintTo(const PixelCase& testCase, std::ostream* os) { *os << testCase.name; }
    OverlayLines lines;
    std::vector<PixelCheck> checks;
};

class OverlayPixelTest : public OverlayLineTest, public ::testing::WithParamInterface<PixelCase>
{
};

TEST_P(OverlayPixelTest, PixelsShowTheLinesOrTheScene)
{
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels plain = RenderAndRead(*context);
    context->SetOverlayLines(GetParam().lines);
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    for (const PixelCheck& check : GetParam().checks)
    {
        const Rgba actual = PixelAt(frame, check.x, check.y);
        const Rgba expected = check.color ? Expected(*check.color) : PixelAt(plain, check.x, check.y);
        EXPECT_TRUE(SameColour(actual, expected))
            << "pixel " << check.x << "," << check.y << " is " << actual << ", expected " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OverlayPixelTest,
    ::testing::Values(
        PixelCase{"OnTopLineShowsOverTheSphereAndBesideIt",
                  {{}, {Row(32, 6, kRed)}},
                  {{32, 32, kRed}, {4, 32, kRed}}},
        PixelCase{"DepthTestedLineBehindTheSphereIsHiddenOnlyWhereTheSphereIs",
                  {{Row(32, 6, kGreen)}, {}},
                  {{32, 32, std::nullopt}, {4, 32, kGreen}, {60, 32, kGreen}, {32, 10, std::nullopt}}},
        PixelCase{"DepthTestedLineBeforeTheSphereShows", {{Row(32, 2, kGreen)}, {}}, {{32, 32, kGreen}}},
        // A later depth-tested line is not hidden by an earlier nearer one: lines leave the depth alone.
        PixelCase{"DepthTestedLinesDoNotHideEachOther",
                  {{Row(32, 2, kRed), Row(32, 6, kBlue)}, {}},
                  {{32, 32, kRed}, {4, 32, kBlue}}},
        PixelCase{"OnTopLinesDrawAfterTheDepthTestedOnes",
                  {{Row(32, 2, kRed)}, {Row(32, 6, kBlue)}},
                  {{32, 32, kBlue}, {4, 32, kBlue}}},
        PixelCase{"OnTopLinesDrawInTheirOrder",
                  {{}, {Row(32, 6, kRed), Column(32, 6, kBlue)}},
                  {{32, 32, kBlue}, {10, 32, kRed}, {32, 10, kBlue}}},
        // Alpha is ignored: a line is opaque in its colour.
        PixelCase{
            "EachLineHasItsOwnColour",
            {{},
             {Row(8, 6, {0.2f, 0.6f, 1.0f}), Row(16, 6, {1.0f, 1.0f, 1.0f}), Row(24, 6, {0.0f, 0.0f, 0.0f}),
              Row(40, 6, {1.0f, 0.5f, 0.0f, 0.25f}), Row(48, 6, kGreen)}},
            {{4, 8, Color{0.2f, 0.6f, 1.0f}},
             {4, 16, Color{1.0f, 1.0f, 1.0f}},
             {4, 24, Color{0.0f, 0.0f, 0.0f}},
             {4, 40, Color{1.0f, 0.5f, 0.0f}},
             {4, 48, kGreen},
             {4, 12, std::nullopt}}},
        PixelCase{"LineBehindTheCameraIsClipped",
                  {{}, {Row(32, -6, kRed)}},
                  {{4, 32, std::nullopt}, {32, 32, std::nullopt}}}),
    [](const ::testing::TestParamInfo<PixelCase>& param) { return param.param.name; });

TEST_F(OverlayLineTest, ReplacingTheLinesWithNoneGivesBackThePlainFrame)
{
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels plain = RenderAndRead(*context);
    context->SetOverlayLines({{Row(20, 6, kGreen)}, {Row(32, 6, kRed)}});
    ASSERT_NE(RenderAndRead(*context).rgba, plain.rgba);

    context->SetOverlayLines({});
    EXPECT_EQ(RenderAndRead(*context).rgba, plain.rgba);
}

// Each of the 10 000 lines covers a whole row; the last 64 are green and cover every row last.
TEST_F(OverlayLineTest, ManyLinesGrowTheBufferWhichLaterListsReuse)
{
    ASSERT_TRUE(context->PrepareScene(scene));
    context->SetOverlayLines({{}, {Row(32, 6, kRed)}});
    RenderAndRead(*context);
    const Vulkan::Rasterization::OverlayLineVertices& vertices = context->GetOverlayLinePass().GetVertices();
    ASSERT_EQ(vertices.GetCapacity(), 2u);

    constexpr int kLineCount = 10000;
    OverlayLines many;
    for (int i = 0; i < kLineCount; ++i)
    {
        many.onTop.push_back(Row(static_cast<float>(i % kSize), 6, i >= kLineCount - kSize ? kGreen : kRed));
    }
    context->SetOverlayLines(many);
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);
    EXPECT_GE(vertices.GetCapacity(), 2u * kLineCount);
    for (const uint32_t y : {0u, 31u, 63u})
    {
        EXPECT_TRUE(SameColour(PixelAt(frame, 4, y), Expected(kGreen)))
            << "row " << y << " " << PixelAt(frame, 4, y);
    }

    const VkBuffer grown = vertices.Get();
    const uint32_t capacity = vertices.GetCapacity();
    context->SetOverlayLines({{}, {Row(32, 6, kRed), Row(10, 6, kRed)}});
    RenderAndRead(*context);
    EXPECT_EQ(vertices.Get(), grown);
    EXPECT_EQ(vertices.GetCapacity(), capacity);
}

struct LifetimeCase
{
    std::string name;
    friend void PrintTo(const LifetimeCase& testCase, std::ostream* os) { *os << testCase.name; }
    // Sets the lines (an on-top red row through the middle of a `size`-pixel view) somewhere
    // among the context's other steps.
    std::function<void(OverlayLineTest&, const OverlayLines&)> steps;
    uint16_t size = kSize;
};

class OverlayLifetimeTest : public OverlayLineTest, public ::testing::WithParamInterface<LifetimeCase>
{
};

TEST_P(OverlayLifetimeTest, LinesKeepShowing)
{
    const uint16_t size = GetParam().size;
    GetParam().steps(*this, {{}, {Row(static_cast<float>(size / 2), 6, kRed, size)}});
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    ASSERT_EQ(frame.width, size);
    for (const uint32_t x : {4u, size / 2u})
    {
        EXPECT_TRUE(SameColour(PixelAt(frame, x, size / 2), Expected(kRed))) << PixelAt(frame, x, size / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OverlayLifetimeTest,
    ::testing::Values(LifetimeCase{"SetBeforeTheScene",
                                   [](OverlayLineTest& test, const OverlayLines& lines)
                                   {
                                       test.context->SetOverlayLines(lines);
                                       ASSERT_TRUE(test.context->PrepareScene(test.scene));
                                   }},
                      LifetimeCase{"AcrossAResize",
                                   [](OverlayLineTest& test, const OverlayLines& lines)
                                   {
                                       ASSERT_TRUE(test.context->PrepareScene(test.scene));
                                       test.context->SetOverlayLines(lines);
                                       RenderAndRead(*test.context);
                                       test.window->SetSize(96, 96);
                                       test.context->Resize(96, 96);
                                   },
                                   96},
                      LifetimeCase{"AcrossANewScene",
                                   [](OverlayLineTest& test, const OverlayLines& lines)
                                   {
                                       ASSERT_TRUE(test.context->PrepareScene(test.scene));
                                       test.context->SetOverlayLines(lines);
                                       RenderAndRead(*test.context);
                                       auto next = MakeScene();
                                       AddSphere(*next, {1.0f, 0.0f, 3.0f});
                                       ASSERT_TRUE(test.context->PrepareScene(next));
                                   }},
                      LifetimeCase{"InASceneWithoutEntities",
                                   [](OverlayLineTest& test, const OverlayLines& lines)
                                   {
                                       test.context->SetOverlayLines(lines);
                                       ASSERT_TRUE(test.context->PrepareScene(MakeScene()));
                                   }}),
    [](const ::testing::TestParamInfo<LifetimeCase>& param) { return param.param.name; });

// Without a scene there is no camera to draw the lines through: the frame stays clear.
TEST_F(OverlayLineTest, LinesWithoutASceneDrawNothing)
{
    // Half a unit ahead: inside the clip volume of any camera, or of none (an identity transform).
    context->SetOverlayLines({{Row(20, 0.5f, kGreen)}, {Row(32, 0.5f, kRed)}});
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);
    for (uint32_t y = 0; y < kSize; ++y)
    {
        for (uint32_t x = 0; x < kSize; ++x)
        {
            ASSERT_TRUE(IsClearColor(PixelAt(frame, x, y)))
                << "pixel " << x << "," << y << " " << PixelAt(frame, x, y);
        }
    }
}
}  // namespace
}  // namespace RendererTests

namespace RendererTests
{
namespace
{
// A ground plane through the world height that pixel row `y` shows `depth` ahead, and lines lying
// on it along rows: each must show along its whole row, not flicker through the ground in dashes.
TEST_F(OverlayLineTest, DepthTestedLinesLyingOnAGroundShowAlongTheirWholeLength)
{
    const float groundHeight = PixelCentreAt(0.0f, 48.0f, 3.0f, kSize).y;
    auto ground = std::make_shared<Engine::GameEntity>("Ground");
    ground->transform->SetPosition({0.0f, groundHeight, 10.0f});
    auto renderer = std::make_shared<Engine::MeshRenderer>();
    renderer->mesh = Engine::ShapeBuilder::CreatePlane(40.0f, 20.0f, 4);
    ground->renderer = renderer;
    auto flat = MakeScene();
    flat->entities.push_back(ground);
    ASSERT_TRUE(context->PrepareScene(flat));

    OverlayLines lines;
    std::vector<float> rows;
    for (const float y : {48.0f, 44.0f, 40.0f})
    {
        // The depth at which row y meets the ground.
        const float depth = groundHeight / PixelCentreAt(0.0f, y, 1.0f, kSize).y;
        lines.depthTested.push_back(Row(y, depth, kGreen));
        rows.push_back(y);
    }
    context->SetOverlayLines(lines);
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    for (const float y : rows)
    {
        for (uint32_t x = 2; x < kSize - 2; ++x)
        {
            const Rgba pixel = PixelAt(frame, x, static_cast<uint32_t>(y));
            ASSERT_TRUE(SameColour(pixel, Expected(kGreen)))
                << "row " << y << ", pixel " << x << " is " << pixel;
        }
    }
}

// Depth-tested lines fade from half the fade distance to the whole; on-top lines never fade.
TEST_F(OverlayLineTest, DepthTestedLinesFadeOutWithDistanceFromTheCamera)
{
    ASSERT_TRUE(context->PrepareScene(MakeScene()));
    const Engine::Rendering::FramePixels plain = RenderAndRead(*context);
    OverlayLines lines{{Row(8, 3, kGreen), Row(16, 7.5f, kGreen), Row(24, 20, kGreen)}, {Row(40, 20, kRed)}};
    lines.fadeDistance = 10.0f;
    context->SetOverlayLines(lines);
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    EXPECT_TRUE(SameColour(PixelAt(frame, 32, 8), Expected(kGreen))) << PixelAt(frame, 32, 8);
    EXPECT_TRUE(SameColour(PixelAt(frame, 32, 24), PixelAt(plain, 32, 24))) << PixelAt(frame, 32, 24);
    EXPECT_TRUE(SameColour(PixelAt(frame, 32, 40), Expected(kRed))) << PixelAt(frame, 32, 40);
    // Half way through the fade: between the background and the line's colour.
    const Rgba between = PixelAt(frame, 32, 16);
    const Rgba background = PixelAt(plain, 32, 16);
    EXPECT_GT(between.g, background.g + 40) << between;
    EXPECT_LT(between.g, 255 - 40) << between;
}

// The scene view's grid under its camera: lines run behind the camera and meet the horizon. In a
// scene without entities every frame, while the camera turns and moves, shows the background and
// thin lines only, never filled blocks of the lines' colour (only the faded far lines crowd).
TEST_F(OverlayLineTest, AGridRunningBehindTheCameraDrawsOnlyLinesFrameAfterFrame)
{
    constexpr uint16_t kWidth = 200;
    constexpr uint16_t kHeight = 120;
    window->SetSize(kWidth, kHeight);
    context->Resize(kWidth, kHeight);
    auto empty = MakeScene();
    empty->camera = std::make_shared<Engine::PerspectiveCamera>(
        std::make_shared<Engine::Transform>(Engine::Vector3{-5.2f, 1.9f, -1.1f},
                                            Engine::Vector3{1.0f, 1.0f, 1.0f},
                                            Engine::Vector3{-0.17f, -0.95f, 0.17f}, 84.0f),
        0.1f, 1000.0f, static_cast<float>(kWidth) / kHeight, 45.0f);
    ASSERT_TRUE(context->PrepareScene(empty));
    OverlayLines grid;
    for (int i = -40; i <= 40; ++i)
    {
        const float x = -5.0f + static_cast<float>(i);
        const float z = -1.0f + static_cast<float>(i);
        grid.depthTested.push_back({{x, 0.0f, -41.0f}, {x, 0.0f, 39.0f}, {0.62f, 0.62f, 0.62f}});
        grid.depthTested.push_back({{-45.0f, 0.0f, z}, {35.0f, 0.0f, z}, {0.62f, 0.62f, 0.62f}});
    }
    grid.fadeDistance = 16.0f;
    context->SetOverlayLines(grid);
    // Red above this is more grid than background (51 and 158).
    constexpr int kMostlyGrid = 120;

    for (int step = 0; step < 4; ++step)
    {
        const Engine::Rendering::FramePixels frame = RenderAndRead(*context);
        size_t drawn = 0;
        for (uint32_t y = 0; y + 3 < kHeight; ++y)
        {
            for (uint32_t x = 0; x + 3 < kWidth; ++x)
            {
                drawn += IsClearColor(PixelAt(frame, x, y)) ? 0 : 1;
                bool block = true;
                for (uint32_t dy = 0; dy < 3 && block; ++dy)
                {
                    for (uint32_t dx = 0; dx < 3 && block; ++dx)
                    {
                        block = PixelAt(frame, x + dx, y + dy).r > kMostlyGrid;
                    }
                }
                ASSERT_FALSE(block) << "frame " << step << ": a filled block at " << x << "," << y;
            }
        }
        EXPECT_GT(drawn, 200u) << "frame " << step << " shows the grid";
        Engine::Transform& eye = *empty->camera->GetTransform();
        eye.RotateAround({0.0f, 1.0f, 0.0f}, 25.0f);
        eye.MoveForward(-1.5f);
    }
}
}  // namespace
}  // namespace RendererTests
