/*
 * Sets up an offscreen hybrid context with one light and a black background, and lets tests fill
 * the scene, draw it and inspect the pixels. SetUp must run first, since the other methods use the
 * context and scene it makes. AddSpline only edits the scene; PrepareAndRender then hands it to
 * the context and reads the frame back.
 */
#include "HybridTestSupport.h"

#include <ZelvarEngine/Logging/Logger.h>

namespace RendererTests
{
void HybridContextTest::SetUp()
{
    RendererTest::SetUp();
    window = MakeOffscreenWindow(32, 32);
    context =
        std::dynamic_pointer_cast<Vulkan::Hybrid::VulkanHybridContext>(Manager().CreateHybridContext(window));
    // The cast yields null for any other context type, and a fatal failure here keeps the test
    // body from running.
    ASSERT_NE(context, nullptr);
    scene = MakeScene();
    scene->color = {0.0f, 0.0f, 0.0f, 1.0f};
    scene->directionalLights.push_back({{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 1.0f});
}

Engine::Rendering::FramePixels HybridContextTest::PrepareAndRender()
{
    EXPECT_TRUE(context->PrepareScene(scene));
    return RenderAndRead(*context);
}

std::shared_ptr<Engine::SplineRenderer> HybridContextTest::AddSpline(const Engine::Vector3& point1,
                                                                     const Engine::Vector3& point2,
                                                                     const Engine::Vector3& point3,
                                                                     int32_t segments)
{
    auto entity = std::make_shared<Engine::GameEntity>("Spline");
    auto renderer = std::make_shared<Engine::SplineRenderer>();
    renderer->material = MakePreviewMaterial();
    renderer->segmentCount = segments;
    renderer->curve = {point1, point2, point3};
    entity->renderer = renderer;
    scene->entities.push_back(entity);
    // The scene's entity shares this renderer, so later edits through the returned pointer reach
    // the scene.
    return renderer;
}

bool LoggedSince(size_t first, const std::string& text)
{
    for (size_t i = first; i < Engine::Logger::GetCount(); ++i)
    {
        if (Engine::Logger::GetEntry(i).message.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

std::vector<uint32_t> LitRows(const Engine::Rendering::FramePixels& frame, uint32_t x)
{
    std::vector<uint32_t> rows;
    // Rows are collected in rising order, so front() is the smallest lit row and back() the
    // largest.
    for (uint32_t y = 0; y < frame.height; ++y)
    {
        if (PixelAt(frame, x, y).Brightness() > 0)
        {
            rows.push_back(y);
        }
    }
    return rows;
}
}  // namespace RendererTests
