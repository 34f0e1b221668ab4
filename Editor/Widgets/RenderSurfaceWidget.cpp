/*
 * Gives a renderer a native window to present into and keeps Qt's own painting out of it. Paint
 * requests and native window replacements are passed on as signals. After NativeWindowChanged, a
 * window from CreateGraphicWindow still holds the old id, so a new one has to be created.
 */
#include "RenderSurfaceWidget.h"

#include <QtGui/qguiapplication_platform.h>
#include <QEvent>
#include <QGuiApplication>

namespace ZelvarEditor::GUI::QT
{
RenderSurfaceWidget::RenderSurfaceWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NativeWindow);
    // Only this window needs to be native; native docks and panels around it would flicker.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // Together with the null paintEngine, this keeps Qt from drawing the widget through its
    // backing store, over the renderer's frames.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
}

std::shared_ptr<ZelvarEngine::Platform::GraphicWindow> RenderSurfaceWidget::CreateGraphicWindow(
    uint16_t width, uint16_t height)
{
    ZelvarEngine::Platform::WindowProperties properties;
    properties.width = width;
    properties.height = height;
    // The interface is null when Qt runs on a platform other than xcb.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
    {
        return std::make_shared<ZelvarEngine::Platform::GraphicWindow>(properties);
    }
    return std::make_shared<ZelvarEngine::Platform::GraphicWindow>(
        properties, static_cast<ZelvarEngine::Platform::NativeWindowHandle>(winId()), x11->connection());
}

void RenderSurfaceWidget::paintEvent(QPaintEvent* /*event*/)
{
    emit Exposed();
}

bool RenderSurfaceWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WinIdChange)
    {
        emit NativeWindowChanged();
    }
    return QWidget::event(event);
}
}  // namespace ZelvarEditor::GUI::QT
