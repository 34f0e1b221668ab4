#include "GameWindow.h"

#include "ui_GameWindow.h"

#include "CameraAspectFit.h"
#include "GameInputFeed.h"
#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QCloseEvent>
#include <QLayout>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using ZelvarEngine::Rendering::GraphicContext;

constexpr int kFrameIntervalMs = 16;
constexpr QSize kRenderAreaSize(1280, 720);

// Render returns a Vulkan result. Negative codes are errors, except an out-of-date swapchain,
// which the context rebuilds itself: only that frame is lost.
constexpr int kSwapchainOutOfDate = -1000001004;

bool IsRenderError(int result)
{
    return result < 0 && result != kSwapchainOutOfDate;
}
}  // namespace

GameWindow::GameWindow(QWidget* parent, std::shared_ptr<ZelvarEngine::Scene> scene, int renderMode)
    : QDialog(parent), m_ui(std::make_unique<Ui::GameWindowClass>()), m_scene(std::move(scene))
{
    m_ui->setupUi(this);
    const bool hybrid = renderMode == GameRenderModeHybrid;
    m_title = tr("Game - %1").arg(hybrid ? tr("Hybrid") : tr("Ray Tracing"));
    setWindowTitle(m_title);
    setFixedSize(kRenderAreaSize);
    setAttribute(Qt::WA_DeleteOnClose);

    m_viewport = new RenderViewport(
        RenderViewport::FactoryFor(hybrid ? RenderViewport::ContextKind::Hybrid
                                          : RenderViewport::ContextKind::RayTracing),
        {tr("game window"), tr("the game")}, [] { return Core::GetGPUApplication(); }, this);
    m_viewport->setObjectName(QStringLiteral("renderArea"));
    m_viewport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The native window takes the whole render area.
    m_viewport->layout()->setContentsMargins(0, 0, 0, 0);
    m_ui->horizontalLayout->addWidget(m_viewport);
    connect(m_viewport, &RenderViewport::ContextCreated, this, &GameWindow::StartGame);
    connect(m_viewport, &RenderViewport::RendererFailed, this, &GameWindow::OnRendererFailed);

    // The behaviours read the keys and the mouse of whichever game window has the focus.
    new GameInputFeed(this);

    m_frameTimer = new QTimer(this);
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    m_frameTimer->setInterval(kFrameIntervalMs);
    connect(m_frameTimer, &QTimer::timeout, this, &GameWindow::onRenderTick);

    // Another scene replaces the one running here: the game ends before it draws anything more.
    const auto sceneManager = Core::GetSceneManager();
    m_sceneLoadedSubscription = {
        sceneManager, sceneManager->RegisterSceneLoadedCallback([this](const auto& /*scene*/) { close(); }),
        &Core::EngineSceneManager::UnregisterSceneLoadedCallback};
}

GameWindow::~GameWindow()
{
    m_frameTimer->stop();
    // The viewport, deleted after this part of the window, waits for its context and frees it.
    m_viewport->disconnect(this);
}

std::shared_ptr<GraphicContext> GameWindow::GetGraphicContext() const
{
    return m_viewport->GetGraphicContext();
}

bool GameWindow::IsRunning() const
{
    return m_frameTimer->isActive();
}

void GameWindow::StartGame()
{
    const bool prepared =
        m_viewport->CallRenderer(tr("prepare the scene"),
                                 [this](GraphicContext& context)
                                 {
                                     const CameraAspectFit fit(m_scene->camera, ViewAspect());
                                     if (!context.PrepareScene(m_scene))
                                     {
                                         throw std::runtime_error("the renderer cannot draw it in this mode");
                                     }
                                 });
    if (!prepared)
    {
        return;
    }
    if (!m_started)
    {
        m_started = true;
        for (const auto& behaviour : m_scene->behaviours)
        {
            behaviour->Start();
        }
    }
    m_frameTimer->start();
}

void GameWindow::OnRendererFailed()
{
    // The viewport logged the failure with its reason and freed the context; the game's own line
    // follows, so logs read the same whatever the renderer reported.
    const bool wasRunning = m_frameTimer->isActive();
    m_frameTimer->stop();
    if (wasRunning)
    {
        ZelvarEngine::Logger::LogError("GameWindow::paintEvent: Access violation during rendering.");
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    ZelvarEngine::Logger::LogError(
        "GameWindow::initializeContext: Access violation during scene preparation.");
    // The box is shown from the event loop, not from inside the resize that created the context.
    QTimer::singleShot(0, this,
                       [this]
                       {
                           QMessageBox::critical(this, tr("Rendering Error"),
                                                 tr("Fatal error while preparing the scene."));
                           close();
                       });
}

void GameWindow::onRenderTick()
{
    if (!m_scene || !m_viewport->GetGraphicContext())
    {
        return;
    }
    QElapsedTimer work;
    work.start();
    const qint64 sinceLastFrame = m_frameClock.isValid() ? m_frameClock.nsecsElapsed() : 0;
    m_frameClock.start();
    const float seconds = static_cast<float>(sinceLastFrame) / 1e9f;
    for (const auto& behaviour : m_scene->behaviours)
    {
        behaviour->Update(seconds);
    }
    DrawFrame();
    if (const auto reading = m_frameRate.AddFrame(sinceLastFrame, work.nsecsElapsed()))
    {
        setWindowTitle(tr("%1 (%2 fps, %3 ms per frame)")
                           .arg(m_title)
                           .arg(reading->framesPerSecond, 0, 'f', 0)
                           .arg(reading->millisecondsPerFrame, 0, 'f', 1));
    }
}

void GameWindow::DrawFrame()
{
    m_viewport->CallRenderer(
        tr("draw the game"),
        [this](GraphicContext& context)
        {
            const CameraAspectFit fit(m_scene->camera, ViewAspect());
            const int result = context.Render();
            if (IsRenderError(result))
            {
                throw std::runtime_error("the renderer failed with result " + std::to_string(result));
            }
        });
}

float GameWindow::ViewAspect() const
{
    return RenderViewport::AspectOf(m_viewport->GetSurface()->size());
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    m_frameTimer->stop();
    QDialog::closeEvent(event);
}
}  // namespace ZelvarEditor::GUI::QT
