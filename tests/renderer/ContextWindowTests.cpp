/*
 * Follows an editor context while its window changes size, has no area or loses its surface. The
 * context reads its size from the surface, so the tests size the window first and call Resize
 * afterwards. Without a usable surface, Render returns VK_NOT_READY instead of drawing.
 */
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

namespace RendererTests
{
namespace
{
using WindowSizeTest = RendererTest;

TEST_F(WindowSizeTest, ResizeRebuildsSwapchainDepthAndFramebuffersAtTheWindowSize)
{
    const auto window = MakeOffscreenWindow(64, 48);
    const auto context = MakeEditorContext(window);
    ASSERT_NE(context, nullptr);
    // 96 by 80 gives a ratio of 1.2, which fits the later window size and not the initial 64 by
    // 48.
    const auto scene = MakeScene(96.0f / 80.0f);
    AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);
    const auto modules = context->GetPipelineModules();

    window->SetSize(96, 80);
    context->Resize(1, 1);  // the size comes from the surface, not from the arguments

    EXPECT_EQ(context->GetExtent().width, 96u);
    EXPECT_EQ(context->GetExtent().height, 80u);
    EXPECT_EQ(context->GetDepthImage().GetExtent().width, 96u);
    EXPECT_EQ(context->GetDepthImage().GetExtent().height, 80u);
    EXPECT_EQ(context->GetFramebuffers().size(), context->GetSwapchain().GetImageViews().size());
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);
    ASSERT_EQ(frame.width, 96u);
    ASSERT_EQ(frame.height, 80u);
    // The centre of the new picture, where a sphere on the camera axis must show.
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 48, 40))) << "the old pipelines no longer draw";
    // Pipeline modules survive the resize; only what depends on the size is rebuilt.
    EXPECT_EQ(context->GetPipelineModules(), modules);
}

TEST_F(WindowSizeTest, ZeroSizedWindowDrawsNothingUntilItHasASize)
{
    const auto window = MakeOffscreenWindow(0, 0);
    const auto context = MakeEditorContext(window);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->PrepareScene(MakeScene()));

    Engine::Rendering::FramePixels frame;
    EXPECT_EQ(context->Render(), VK_NOT_READY);
    EXPECT_FALSE(context->ReadLastFrame(frame));
    // No swapchain exists yet; it is made once the window has an area.
    EXPECT_FALSE(context->GetSwapchain());

    window->SetSize(32, 32);
    context->Resize(32, 32);
    frame = RenderAndRead(*context);
    EXPECT_EQ(frame.width, 32u);
    EXPECT_TRUE(IsClearColor(PixelAt(frame, 16, 16)));
}

TEST_F(WindowSizeTest, ReleasedSurfaceStopsDrawingAndCanBeReleasedTwice)
{
    const auto context = MakeEditorContext(MakeOffscreenWindow(32, 32));
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->PrepareScene(MakeScene()));
    RenderAndRead(*context);

    context->ReleaseSurface();
    // The second call finds nothing left to release and must do no harm.
    context->ReleaseSurface();

    EXPECT_FALSE(context->HasSurface());
    EXPECT_EQ(context->Render(), VK_NOT_READY);
}
}  // namespace
}  // namespace RendererTests
