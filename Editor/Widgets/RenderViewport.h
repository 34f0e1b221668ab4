// A panel area a renderer draws into: it owns the native child window, its platform window and
// the graphic context, and runs their lifecycle. The context is created on the first non-empty
// resize, created again on a new native window (a floated dock), and released on any renderer
// fault, which replaces the drawing with a short message naming the failed step. The owner
// prepares what is drawn whenever a context was created and decides when frames are drawn.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Rendering/GPUDeviceManager.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace ZelvarEditor::GUI::QT
{
class RenderSurfaceWidget;

class RenderViewport : public QWidget
{
    Q_OBJECT

public:
    // Makes the context for a platform window; may return nothing or throw.
    using ContextFactory = std::function<std::shared_ptr<ZelvarEngine::Rendering::GraphicContext>(
        ZelvarEngine::Rendering::GPUDeviceManager& device,
        const std::shared_ptr<ZelvarEngine::Platform::GraphicWindow>& window)>;

    enum class ContextKind
    {
        Editor,
        Hybrid,
        RayTracing,
    };
    static ContextFactory FactoryFor(ContextKind kind);
    // Width over height of a viewport of `size`, each counted as the renderer's 16-bit extent.
    static float AspectOf(QSize size);

    // How messages name the panel and what it shows: the "scene view" draws "the scene".
    struct Names
    {
        QString view;
        QString content;
    };

    // Without a device (none given, or `device` returns null) the viewport shows why it cannot draw.
    RenderViewport(ContextFactory factory, Names names,
                   std::function<ZelvarEngine::Rendering::GPUDeviceManager*()> device,
                   QWidget* parent = nullptr);
    ~RenderViewport() override;

    // Empty until the first non-empty resize, and after a renderer fault until the next resize.
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> GetGraphicContext() const { return m_context; }
    // The native child window the renderer presents into.
    RenderSurfaceWidget* GetSurface() const { return m_surface; }

    // Runs `call` on the context ("could not <what>" names it in the message). A renderer fault
    // releases the context and shows the message. False without a context or after a fault.
    bool CallRenderer(const QString& what,
                      const std::function<void(ZelvarEngine::Rendering::GraphicContext&)>& call);
    // Draws one frame when there is a context.
    void RenderFrame();
    // Draws one frame once the events waiting now are handled; the requests made until then share
    // it, so a burst of resizes, exposures and repaints costs one frame, not one each.
    void RequestFrame();
    // For views drawn on demand: a frame is drawn again after every asset the editor reads again
    // from disk (a texture or material reloaded, a model re-imported).
    void RedrawOnAssetReloads();

signals:
    // The viewport took a new non-empty size; emitted before the context is created or resized.
    void Resized(QSize size);
    // A new context exists and has not drawn yet: the owner prepares what it draws.
    void ContextCreated();
    // Drawing stopped: no device, no context, or a renderer fault; `message` is the one shown.
    void RendererFailed(const QString& message);
    // The context drew a frame.
    void FrameDrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateContext();
    void OnNativeWindowChanged();
    void ReleaseContext();
    void ShowProblem(const QString& message);
    void ClearProblem();
    QString LogPrefix() const;

    ContextFactory m_factory;
    Names m_names;
    std::function<ZelvarEngine::Rendering::GPUDeviceManager*()> m_device;
    RenderSurfaceWidget* m_surface = nullptr;
    QLabel* m_message = nullptr;
    std::shared_ptr<ZelvarEngine::Platform::GraphicWindow> m_window;
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> m_context;
    // Set by the first non-empty resize: from then on the viewport draws.
    bool m_sized = false;
    bool m_framePending = false;
    Core::CallbackSubscription m_reloadSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
