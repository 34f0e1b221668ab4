/*
 * Resizes and native window changes lead to CreateContext, which builds a platform window, asks
 * for the device and hands both to the stored factory. Drawing goes through RequestFrame, which
 * queues one RenderFrame on the event loop. Resizing and drawing both pass through CallRenderer,
 * so an exception from either drops the context and swaps the surface for a message. After that,
 * frame requests do nothing until a resize, a new native window or another owner call builds a
 * context again.
 */
#include "RenderViewport.h"

#include "RenderSurfaceWidget.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <exception>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using ZelvarEngine::Rendering::GPUDeviceManager;
using ZelvarEngine::Rendering::GraphicContext;

// Clamps before narrowing, because a bare cast would wrap: 70000 becomes 65535 here instead of
// 4464, and -5 becomes 0.
uint16_t ToExtent(int pixels)
{
    return static_cast<uint16_t>(std::clamp(pixels, 0, 0xFFFF));
}
}  // namespace

RenderViewport::ContextFactory RenderViewport::FactoryFor(ContextKind kind)
{
    switch (kind)
    {
        case ContextKind::Hybrid:
            return [](GPUDeviceManager& device, const auto& window)
            { return device.CreateHybridContext(window); };
        case ContextKind::RayTracing:
            return [](GPUDeviceManager& device, const auto& window)
            { return device.CreateRayTracingContext(window); };
        case ContextKind::Editor:
            break;
    }
    // Reached for Editor and for any value outside the enum, so the caller gets a callable factory
    // in each case.
    return [](GPUDeviceManager& device, const auto& window)
    { return device.CreateEditorGraphicContext(window); };
}

float RenderViewport::AspectOf(QSize size)
{
    // Uses the clamped extents, so the ratio matches what the renderer is told: 70000 by 1000
    // gives 65.535, not 70.
    return static_cast<float>(ToExtent(size.width())) / static_cast<float>(ToExtent(size.height()));
}

RenderViewport::RenderViewport(ContextFactory factory, Names names, std::function<GPUDeviceManager*()> device,
                               QWidget* parent)
    : QWidget(parent), m_factory(std::move(factory)), m_names(std::move(names)), m_device(std::move(device))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(6);
    m_surface = new RenderSurfaceWidget(this);
    m_surface->setObjectName(QStringLiteral("contextWidget"));
    m_surface->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The surface and the message share grid cell 0,0; ShowProblem and ClearProblem hide one and
    // show the other, so the visible one fills the panel.
    layout->addWidget(m_surface, 0, 0);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Qt makes the native surface's siblings native too; without this the message would make
    // every panel above it native, and through a dialog's window the widgets the dialog belongs to.
    m_message->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_message->hide();
    layout->addWidget(m_message, 0, 0);

    connect(m_surface, &RenderSurfaceWidget::Exposed, this, &RenderViewport::RequestFrame);
    connect(m_surface, &RenderSurfaceWidget::NativeWindowChanged, this,
            &RenderViewport::OnNativeWindowChanged);
}

RenderViewport::~RenderViewport()
{
    // The surface reports its native window going away while the base class deletes it.
    m_surface->disconnect(this);
    // Must run here, while the child surface still exists: the QWidget base destructor deletes it
    // only after this body ends.
    ReleaseContext();
}

void RenderViewport::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    // A collapsed panel has nothing to draw into.
    if (size.isEmpty())
    {
        return;
    }
    m_sized = true;
    emit Resized(size);
    if (!m_context)
    {
        CreateContext();
    }
    else
    {
        // If this fails, the context is already gone when the frame requested below runs, so that
        // frame draws nothing and the message stays.
        CallRenderer(tr("resize its surface"), [&](GraphicContext& context)
                     { context.Resize(ToExtent(size.width()), ToExtent(size.height())); });
    }
    RequestFrame();
}

void RenderViewport::RedrawOnAssetReloads()
{
    const auto assets = Core::GetAssetManager();
    if (!assets)
    {
        return;
    }
    // Drawn once the reload is complete (a material may follow its texture), not in the middle.
    m_reloadSubscription = {assets,
                            assets->RegisterAssetReloadedCallback(
                                [this](const std::filesystem::path& /*file*/) { RequestFrame(); }),
                            &Core::AssetRegistry::UnregisterAssetReloadedCallback};
}

void RenderViewport::RenderFrame()
{
    // Without a context there is nothing to draw (and no fault to show).
    if (CallRenderer(tr("draw %1").arg(m_names.content), [](GraphicContext& context) { context.Render(); }))
    {
        emit FrameDrawn();
    }
}

void RenderViewport::RequestFrame()
{
    if (m_framePending)
    {
        return;
    }
    m_framePending = true;
    QMetaObject::invokeMethod(
        this,
        [this]
        {
            // Cleared before drawing, so a request made while the frame is being drawn queues
            // another frame instead of being lost.
            m_framePending = false;
            RenderFrame();
        },
        Qt::QueuedConnection);
}

void RenderViewport::CreateContext()
{
    // ToExtent keeps the size within 16 bits, as Resize does for later sizes.
    m_window = m_surface->CreateGraphicWindow(ToExtent(width()), ToExtent(height()));
    GPUDeviceManager* device = m_device ? m_device() : nullptr;
    if (device == nullptr)
    {
        ShowProblem(tr("No graphics device is available, so %1 cannot be drawn.").arg(m_names.content));
        return;
    }
    try
    {
        m_context = m_factory(*device, m_window);
    }
    catch (const std::exception& error)
    {
        // No context was stored, so this only drops the window made above; the next attempt makes
        // a new one.
        ReleaseContext();
        ShowProblem(tr("The %1 could not create its rendering context: %2")
                        .arg(m_names.view, QString::fromUtf8(error.what())));
        return;
    }
    if (!m_context)
    {
        ShowProblem(tr("The renderer could not create a drawing surface for the %1.").arg(m_names.view));
        return;
    }
    // Comes before the signal, so a problem raised by a slot preparing its content stays on
    // screen.
    ClearProblem();
    emit ContextCreated();
}

void RenderViewport::SetContextFactory(ContextFactory factory)
{
    // Without a context the new factory is only stored, and the next creation uses it.
    m_factory = std::move(factory);
    if (m_context)
    {
        RecreateContext();
    }
}

void RenderViewport::OnNativeWindowChanged()
{
    // The surface belonged to the old native window. Qt replaces one in two steps (the old one
    // goes, then the new one comes); a window closing for good has only the first.
    RecreateContext();
}

void RenderViewport::RecreateContext()
{
    ReleaseContext();
    // internalWinId reads the handle without creating one, which winId would do. It is 0 while the
    // old window is gone and no new one exists, so that step only releases.
    if (m_sized && m_surface->internalWinId() != 0 && !size().isEmpty())
    {
        // Sent even when the size is unchanged, so the owner sees the same order as on a first
        // resize: Resized, then ContextCreated.
        emit Resized(size());
        CreateContext();
        RequestFrame();
    }
}

void RenderViewport::ReleaseContext()
{
    if (m_context)
    {
        try
        {
            // Waits for the device to finish before the surface goes. If either call throws a
            // std::exception, it is logged and both pointers are still reset, so the destructor
            // and the error handlers can call this.
            m_context->WaitIdle();
            m_context->ReleaseSurface();
        }
        catch (const std::exception& error)
        {
            ZelvarEngine::Logger::LogError(LogPrefix().toStdString() +
                                           "releasing the rendering context failed: " + error.what());
        }
    }
    m_window.reset();
    m_context.reset();
}

bool RenderViewport::CallRenderer(const QString& what, const std::function<void(GraphicContext&)>& call)
{
    if (!m_context)
    {
        return false;
    }
    try
    {
        call(*m_context);
        return true;
    }
    catch (const std::exception& error)
    {
        // Released before the message is shown, so slots of RendererFailed already find
        // GetGraphicContext empty.
        ReleaseContext();
        ShowProblem(tr("The %1 could not %2: %3").arg(m_names.view, what, QString::fromUtf8(error.what())));
        return false;
    }
}

void RenderViewport::ShowProblem(const QString& message)
{
    // Logs a problem once while it stays on screen: without a device, each resize tries again and
    // ends here with the same text.
    if (m_message->text() != message || m_message->isHidden())
    {
        ZelvarEngine::Logger::LogError((LogPrefix() + message).toStdString());
    }
    m_message->setText(message);
    m_message->show();
    // A native window would cover the message.
    m_surface->hide();
    emit RendererFailed(message);
}

void RenderViewport::ClearProblem()
{
    m_message->hide();
    m_message->clear();
    m_surface->show();
}

QString RenderViewport::LogPrefix() const
{
    QString view = m_names.view;
    // Indexing an empty QString is invalid, hence the check. "scene view" becomes "Scene view: ".
    if (!view.isEmpty())
    {
        view[0] = view[0].toUpper();
    }
    return view + QStringLiteral(": ");
}
}  // namespace ZelvarEditor::GUI::QT
