// A window that runs a scene as a game: a hybrid or fully ray-traced context draws it about every
// 16 ms while the scene's behaviours are started once and then updated with the time between
// frames. A renderer fault ends the run and closes the window (after a message box when the scene
// could not be prepared), and so does opening another scene in the editor. The title shows the
// frame rate and the time a frame takes. The scene's camera takes the window's shape while it draws, so
// the picture is never stretched. Several may run at once on one scene. The window deletes
// itself, with its context, once closed.
#pragma once

#include "FrameRateMeter.h"

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QTimer;

namespace Ui
{
class GameWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class RenderViewport;

// The render modes a game runs in, as the main window's render-mode box carries them.
enum GameRenderMode : int
{
    GameRenderModeHybrid = 1,
    GameRenderModeRayTracing = 2,
};

class GameWindow : public QDialog
{
    Q_OBJECT

public:
    // Any mode other than hybrid runs fully ray traced.
    GameWindow(QWidget* parent, std::shared_ptr<ZelvarEngine::Scene> scene, int renderMode);
    ~GameWindow() override;

    // Empty until the render area first took its size, and after a renderer fault.
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> GetGraphicContext() const;
    // True from a successful start until the window closes or a frame fails.
    bool IsRunning() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onRenderTick();

private:
    void StartGame();
    void OnRendererFailed();
    void DrawFrame();
    // The shape of the drawing, which the scene's camera takes while it is drawn.
    float ViewAspect() const;

    std::unique_ptr<Ui::GameWindowClass> m_ui;
    // The title without the frame rate that follows it once the game runs.
    QString m_title;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    RenderViewport* m_viewport = nullptr;
    QTimer* m_frameTimer = nullptr;
    QElapsedTimer m_frameClock;
    FrameRateMeter m_frameRate;
    // Behaviours start once per run, even if the context is created again.
    bool m_started = false;
    Core::CallbackSubscription m_sceneLoadedSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
