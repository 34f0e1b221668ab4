// The render viewport's lifecycle on the real renderer: the context comes with the first
// non-empty size, a new native window gets a new context, and a renderer fault becomes the
// viewport's message (and a retry on the next resize) instead of a crash.
#include "EditorCoreFixture.h"
#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QDialog>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>
#include <stdexcept>

using ZelvarEditor::GUI::QT::RenderViewport;
using ZelvarEngine::Rendering::GPUDeviceManager;
using ZelvarEngine::Rendering::GraphicContext;

namespace
{
class RenderViewportTest : public EditorCoreFixture
{
protected:
    RenderViewportTest() : EditorCoreFixture(true) {}

    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        ASSERT_NE(ZelvarEditor::Core::GetGPUApplication(), nullptr) << "the renderer did not start";
        ZelvarEngine::Logger::ClearLogs();
    }

    void TearDown() override
    {
        m_window.reset();
        EditorCoreFixture::TearDown();
    }

    // A viewport docked in a main window, whose editor contexts are counted. Until `failures`
    // runs out, creating a context throws instead.
    RenderViewport* MakeViewport(int failures = 0)
    {
        m_failuresLeft = failures;
        auto factory = [this](GPUDeviceManager& device, const auto& window)
        {
            ++m_contextsMade;
            if (m_failuresLeft > 0)
            {
                --m_failuresLeft;
                throw std::runtime_error("device lost");
            }
            return RenderViewport::FactoryFor(RenderViewport::ContextKind::Editor)(device, window);
        };
        m_window = std::make_unique<QMainWindow>();
        m_dock = new QDockWidget(QStringLiteral("Viewport"), m_window.get());
        auto* viewport = new RenderViewport(
            factory, {QStringLiteral("test view"), QStringLiteral("the test")},
            [] { return ZelvarEditor::Core::GetGPUApplication(); }, m_dock);
        m_dock->setWidget(viewport);
        m_window->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
        m_window->resize(480, 360);
        return viewport;
    }

    void Show()
    {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    static QLabel* Message(RenderViewport& viewport)
    {
        return viewport.findChild<QLabel*>(QStringLiteral("messageLabel"));
    }

    static int ErrorsStartingWith(const std::string& prefix)
    {
        int errors = 0;
        for (const auto& entry : ZelvarEngine::Logger::GetEntries())
        {
            errors += entry.level == ZelvarEngine::LogLevelError && entry.message.starts_with(prefix) ? 1 : 0;
        }
        return errors;
    }

    std::unique_ptr<QMainWindow> m_window;
    QDockWidget* m_dock = nullptr;
    int m_contextsMade = 0;
    int m_failuresLeft = 0;
};

TEST_F(RenderViewportTest, TheFirstNonEmptySizeCreatesTheContextOnce)
{
    RenderViewport* viewport = MakeViewport();
    QSignalSpy created(viewport, &RenderViewport::ContextCreated);
    QSignalSpy resized(viewport, &RenderViewport::Resized);
    EXPECT_EQ(viewport->GetGraphicContext(), nullptr) << "nothing before the first resize";

    Show();
    ASSERT_NE(viewport->GetGraphicContext(), nullptr);
    EXPECT_EQ(m_contextsMade, 1);
    EXPECT_EQ(created.count(), 1);
    ASSERT_GE(resized.count(), 1);
    EXPECT_EQ(resized.last().at(0).toSize(), viewport->size());
    EXPECT_FALSE(Message(*viewport)->isVisible());

    const auto context = viewport->GetGraphicContext();
    m_window->resize(640, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewport->GetGraphicContext(), context) << "a resize keeps the context";
    EXPECT_EQ(m_contextsMade, 1);
    EXPECT_EQ(resized.last().at(0).toSize(), viewport->size());
}

// A burst of resizes, exposures and frame requests (a window being laid out or dragged larger)
// costs one frame, drawn once the burst has been handled: a frame of a large scene takes long.
TEST_F(RenderViewportTest, ABurstOfResizesAndRequestsDrawsOneFrame)
{
    RenderViewport* viewport = MakeViewport();
    Show();
    QCoreApplication::processEvents();
    ASSERT_NE(viewport->GetGraphicContext(), nullptr);
    QSignalSpy frames(viewport, &RenderViewport::FrameDrawn);

    QSignalSpy resized(viewport, &RenderViewport::Resized);
    for (const int width : {500, 520, 540})
    {
        m_window->resize(width, 400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        viewport->RequestFrame();
    }
    EXPECT_EQ(resized.count(), 3);
    EXPECT_EQ(frames.count(), 0) << "nothing drawn while the events of the burst are handled";
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.count(), 1);

    viewport->RequestFrame();
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.count(), 2) << "a request after the frame draws again";
}

TEST_F(RenderViewportTest, ANewNativeWindowGetsANewContext)
{
    RenderViewport* viewport = MakeViewport();
    Show();
    const auto first = viewport->GetGraphicContext();
    ASSERT_NE(first, nullptr);
    QSignalSpy created(viewport, &RenderViewport::ContextCreated);
    QWindow* native = viewport->GetSurface()->windowHandle();
    ASSERT_NE(native, nullptr);
    const WId before = native->winId();

    // Qt replaces a native window in two steps; the context goes with the first.
    native->destroy();
    EXPECT_EQ(viewport->GetGraphicContext(), nullptr) << "the surface of a destroyed window is released";
    EXPECT_EQ(created.count(), 0);
    native->create();
    EXPECT_NE(native->winId(), before);
    EXPECT_EQ(created.count(), 1);
    EXPECT_NE(viewport->GetGraphicContext(), nullptr);
    EXPECT_NE(viewport->GetGraphicContext(), first);
    EXPECT_EQ(ErrorsStartingWith("Test view:"), 0);
}

// Before its first non-empty size a viewport keeps no context, whatever its native window does.
TEST_F(RenderViewportTest, ANativeWindowBeforeTheFirstSizeCreatesNothing)
{
    RenderViewport* viewport = MakeViewport();
    m_dock->hide();
    Show();
    viewport->GetSurface()->winId();  // the hidden surface gets its native window now
    QWindow* native = viewport->GetSurface()->windowHandle();
    ASSERT_NE(native, nullptr);
    native->destroy();
    native->create();
    EXPECT_EQ(viewport->GetGraphicContext(), nullptr);
    EXPECT_EQ(m_contextsMade, 0);
}

TEST_F(RenderViewportTest, ARendererFaultShowsTheMessageAndTheNextResizeRetries)
{
    RenderViewport* viewport = MakeViewport(1);
    Show();
    EXPECT_EQ(viewport->GetGraphicContext(), nullptr);
    EXPECT_TRUE(Message(*viewport)->isVisible());
    EXPECT_EQ(Message(*viewport)->text(),
              QStringLiteral("The test view could not create its rendering context: device lost"));
    EXPECT_FALSE(viewport->GetSurface()->isVisible()) << "the native window would cover the message";
    EXPECT_EQ(ErrorsStartingWith("Test view: The test view could not create its rendering context"), 1);

    m_window->resize(500, 400);
    QCoreApplication::processEvents();
    ASSERT_NE(viewport->GetGraphicContext(), nullptr) << "the next resize tries again";
    EXPECT_FALSE(Message(*viewport)->isVisible());
    EXPECT_TRUE(viewport->GetSurface()->isVisible());

    // A fault inside a call on the context releases it and names the failed step.
    EXPECT_FALSE(viewport->CallRenderer(QStringLiteral("prepare the test"),
                                        [](GraphicContext&) { throw std::runtime_error("bad scene"); }));
    EXPECT_EQ(viewport->GetGraphicContext(), nullptr);
    EXPECT_EQ(Message(*viewport)->text(),
              QStringLiteral("The test view could not prepare the test: bad scene"));
    viewport->RenderFrame();
    EXPECT_EQ(ErrorsStartingWith("Test view:"), 2) << "drawing without a context is no new fault";
}
// Only the surface gets a native window: neither the panels around a viewport nor, for a viewport
// in a dialog, the widgets of the window the dialog belongs to (a model inspector's mesh list).
TEST_F(RenderViewportTest, OnlyTheSurfaceIsNative)
{
    RenderViewport* docked = MakeViewport();
    auto* panel = new QWidget(m_window.get());
    auto* button = new QPushButton(QStringLiteral("View"), panel);
    m_window->setCentralWidget(panel);
    Show();

    QDialog dialog(panel);
    auto* layout = new QHBoxLayout(&dialog);
    auto* holder = new QWidget(&dialog);
    auto* info = new QLabel(QStringLiteral("Mesh Info"), &dialog);
    layout->addWidget(holder);
    layout->addWidget(info);
    auto* shown = new RenderViewport(
        RenderViewport::FactoryFor(RenderViewport::ContextKind::Hybrid),
        {QStringLiteral("test viewer"), QStringLiteral("the mesh")},
        [] { return ZelvarEditor::Core::GetGPUApplication(); }, holder);
    (new QHBoxLayout(holder))->addWidget(shown);
    dialog.resize(400, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    for (RenderViewport* viewport : {docked, shown})
    {
        EXPECT_NE(viewport->GetSurface()->internalWinId(), 0U);
        EXPECT_EQ(viewport->internalWinId(), 0U) << viewport->objectName().toStdString();
    }
    const QList<const QWidget*> alien{m_dock, panel, button, holder, info};
    for (const QWidget* widget : alien)
    {
        EXPECT_EQ(widget->internalWinId(), 0U) << widget->metaObject()->className();
    }
    EXPECT_NE(shown->GetGraphicContext(), nullptr);
}
}  // namespace
