// A native child window that a renderer presents into. Qt never paints it; it reports when it
// needs a frame and when its native window was replaced (the renderer's surface is then stale).
#pragma once

#include <ZelvarEngine/Platform/GraphicWindow.h>

#include <QWidget>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
class RenderSurfaceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RenderSurfaceWidget(QWidget* parent = nullptr);

    QPaintEngine* paintEngine() const override { return nullptr; }

    // Wraps this widget's native window for a renderer (an X11 window on xcb). On platforms
    // without native windows the result is an offscreen window of the given size.
    std::shared_ptr<ZelvarEngine::Platform::GraphicWindow> CreateGraphicWindow(uint16_t width,
                                                                               uint16_t height);

signals:
    void Exposed();
    void NativeWindowChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
}  // namespace ZelvarEditor::GUI::QT
