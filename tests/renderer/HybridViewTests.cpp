// The hybrid renderer as the scene view's shaded view: it draws the view's overlay lines over the
// scene without changing the rest of the frame, keeps the camera the view lent it when the scene
// must be prepared again, and shows edits of the lights and the background in the next frame.
#include "HybridTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace RendererTests
{
namespace
{
using Engine::Rendering::OverlayLine;
using Engine::Rendering::OverlayLines;

constexpr uint16_t kSize = 32;
const Engine::Color kRed{1.0f, 0.0f, 0.0f};

bool SameColour(const Rgba& a, const Rgba& b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class HybridViewTest : public HybridContextTest
{
protected:
    void SetUp() override
    {
        HybridContextTest::SetUp();
        // A lit sphere a little right of the view's centre, with a point light beside it.
        sphere = AddSphere(*scene, {0.4f, 0.0f, 4.0f}, 1.0f);
        std::static_pointer_cast<Engine::MeshRenderer>(sphere->renderer)->material = MakePreviewMaterial();
        Engine::PointLight light;
        light.position = {-2.0f, 1.0f, 2.0f};
        light.radius = 10.0f;
        light.attenuationC0 = 1.0f;
        scene->pointLights.push_back(light);
    }

    std::shared_ptr<Engine::GameEntity> sphere;
};

TEST_F(HybridViewTest, OverlayLinesShowWhereProjectedAndLeaveTheRestOfTheFrameAsItWas)
{
    const Engine::Rendering::FramePixels plain = PrepareAndRender();
    // Row 8 over the background, column 20 across the sphere: on top of everything.
    context->SetOverlayLines(
        {{},
         {{PixelCentreAt(-2.0f, 8.0f, 6.0f, kSize), PixelCentreAt(kSize + 1.0f, 8.0f, 6.0f, kSize), kRed},
          {PixelCentreAt(20.0f, -2.0f, 3.0f, kSize), PixelCentreAt(20.0f, kSize + 1.0f, 3.0f, kSize),
           kRed}}});
    const Engine::Rendering::FramePixels lined = RenderAndRead(*context);

    ASSERT_FALSE(SameColour(PixelAt(plain, 20, 16), PixelAt(plain, 2, 2), 10))
        << "the sphere covers pixel 20,16";
    for (uint32_t y = 0; y < kSize; ++y)
    {
        for (uint32_t x = 0; x < kSize; ++x)
        {
            const bool onLine = y == 8 || x == 20;
            const Rgba expected = onLine ? Rgba{255, 0, 0, 255} : PixelAt(plain, x, y);
            ASSERT_TRUE(SameColour(PixelAt(lined, x, y), expected))
                << "pixel " << x << "," << y << " is " << PixelAt(lined, x, y) << ", expected " << expected;
        }
    }
}

// The view lends its camera while the scene is prepared; an entity added later makes the context
// prepare the scene again, still through the lent camera, not the scene's own.
TEST_F(HybridViewTest, PreparingAgainKeepsTheCameraTheViewLent)
{
    const auto ownCamera = scene->camera;
    scene->camera = std::make_shared<Engine::PerspectiveCamera>(
        std::make_shared<Engine::Transform>(Engine::Vector3{-1.5f, 0.0f, 0.0f},
                                            Engine::Vector3{1.0f, 1.0f, 1.0f},
                                            Engine::Vector3{0.0f, 1.0f, 0.0f}, 0.0f),
        0.1f, 100.0f, 1.0f, 60.0f);
    ASSERT_TRUE(context->PrepareScene(scene));
    scene->camera = ownCamera;
    const Engine::Rendering::FramePixels lent = RenderAndRead(*context);

    AddSphere(*scene, {0.0f, 0.0f, -20.0f}, 0.5f);
    const Engine::Rendering::FramePixels again = RenderAndRead(*context);
    EXPECT_EQ(again.rgba, lent.rgba);

    ASSERT_TRUE(context->PrepareScene(scene));
    EXPECT_NE(RenderAndRead(*context).rgba, lent.rgba) << "the scene's own camera sees the sphere elsewhere";
}

TEST_F(HybridViewTest, LightAndBackgroundEditsShowInTheNextFrame)
{
    const Engine::Rendering::FramePixels before = PrepareAndRender();
    scene->directionalLights.front().intensity = 0.0f;
    scene->pointLights.front().color = {0.0f, 0.0f, 0.0f, 1.0f};
    scene->color = {0.0f, 0.5f, 0.0f, 1.0f};
    const Engine::Rendering::FramePixels after = RenderAndRead(*context);

    EXPECT_LT(PixelAt(after, 20, 16).Brightness(), PixelAt(before, 20, 16).Brightness())
        << "the sphere darkens";
    EXPECT_TRUE(SameColour(PixelAt(after, 1, 1), {0, 128, 0, 255})) << PixelAt(after, 1, 1);
}
}  // namespace
}  // namespace RendererTests
