/*
 * Brings a test window to the front and gives it the keyboard focus, through Qt and, on X11,
 * through a direct xcb request, repeated until the window turns active.
 */
#include "WindowFocus.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QTest>

namespace
{
void FocusNow(const QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
    {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    // xcb buffers requests; without the flush this one could stay unsent while the caller waits
    // for its effect.
    xcb_flush(connection);
}
}  // namespace

bool ActivateWindow(QWidget& window)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        window.raise();
        window.activateWindow();
        FocusNow(window);
        if (QTest::qWaitForWindowActive(&window, 2000))
        {
            return true;
        }
    }
    return false;
}
