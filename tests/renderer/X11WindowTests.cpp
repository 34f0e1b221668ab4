/*
 * Draws through the editor context into a real X11 window and checks that the frames take on the
 * window's size. The fixture opens its own xcb connection and window, which each test wraps in a
 * GraphicWindow. One test reports the new size through Resize, the other leaves the renderer to
 * notice it. Both depend on SetSize returning only once the server has applied the change.
 */
#include "RendererTestSupport.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace RendererTests
{
namespace
{
// An X11 window on the display of $DISPLAY (the test suite runs under Xvfb).
class X11WindowTest : public RendererTest
{
protected:
    void SetUp() override
    {
        // Skips before anything is created. gtest still calls TearDown after a skip, and the null
        // connection tells it there is nothing to undo.
        if (std::getenv("DISPLAY") == nullptr)
        {
            GTEST_SKIP() << "no X display";
        }
        RendererTest::SetUp();
        connection = xcb_connect(nullptr, nullptr);
        // xcb_connect does not return null on failure; the error has to be asked for on the
        // connection.
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 64, 48, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, window);
        // Besides setting the size, this waits for the server, so the create and map requests sent
        // before it have been handled when the test starts.
        SetSize(64, 48);
    }

    void TearDown() override
    {
        if (connection != nullptr)
        {
            xcb_destroy_window(connection, window);
            xcb_disconnect(connection);
            RendererTest::TearDown();
        }
    }

    // Resizes the window and waits until the X server has done it.
    void SetSize(uint32_t width, uint32_t height)
    {
        const uint32_t size[] = {width, height};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        // The server handles a connection's requests in order, so a geometry reply proves that the
        // resize before it was carried out. The reply itself is not needed, but xcb allocates it
        // and the caller must free it.
        free(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
};

TEST_F(X11WindowTest, DrawsIntoANativeWindowAndFollowsItsSize)
{
    const auto graphicWindow = std::make_shared<Engine::Platform::GraphicWindow>(
        Engine::Platform::WindowProperties{64, 48, L""}, window, connection);
    const auto context = MakeEditorContext(graphicWindow);
    ASSERT_NE(context, nullptr);
    context->SetFrameCapture(true);
    ASSERT_TRUE(context->PrepareScene(MakeScene()));

    Engine::Rendering::FramePixels frame = RenderAndRead(*context);
    ASSERT_EQ(frame.width, 64u);
    ASSERT_EQ(frame.height, 48u);
    EXPECT_TRUE(IsClearColor(PixelAt(frame, 32, 24))) << PixelAt(frame, 32, 24);

    // The native window changes first, so the context is told a size that the window already has.
    SetSize(80, 40);
    context->Resize(80, 40);
    frame = RenderAndRead(*context);
    EXPECT_EQ(frame.width, 80u);
    EXPECT_EQ(frame.height, 40u);
}

TEST_F(X11WindowTest, SwapchainThatNoLongerFitsIsRebuiltByTheNextFrames)
{
    const auto graphicWindow = std::make_shared<Engine::Platform::GraphicWindow>(
        Engine::Platform::WindowProperties{64, 48, L""}, window, connection);
    const auto context = MakeEditorContext(graphicWindow);
    ASSERT_NE(context, nullptr);
    context->SetFrameCapture(true);
    ASSERT_TRUE(context->PrepareScene(MakeScene()));
    RenderAndRead(*context);

    // The window changes size without a Resize call: the frame that notices rebuilds the
    // swapchain (and is skipped when no image could be acquired); a later frame fits again.
    SetSize(96, 72);
    // Stops as soon as the context reports the new width and gives up after three frames. Results
    // of Render are ignored because a frame may be skipped during the rebuild; the RenderAndRead
    // below does require success.
    for (int frame = 0; frame < 3 && context->GetExtent().width != 96; ++frame)
    {
        context->Render();
    }
    Engine::Rendering::FramePixels pixels = RenderAndRead(*context);
    EXPECT_EQ(pixels.width, 96u);
    EXPECT_EQ(pixels.height, 72u);
    // The depth image must follow the swapchain's new size too.
    EXPECT_EQ(context->GetDepthImage().GetExtent().width, 96u);
}
}  // namespace
}  // namespace RendererTests
