// The "Scene" panel: the renderer's editor context draws the open scene through the editor's
// own fly camera (right button to look around, W/A/S/D to move), on demand.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui
{
class SceneEditorWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class SceneEditorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SceneEditorWindow(QWidget* parent = nullptr);
    ~SceneEditorWindow() override;

    // Empty until the first resize, and while the renderer could not give this view a context.
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> GetGraphicContext() const { return m_context; }
    // Created by the first resize.
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> GetEditorCamera() const { return m_camera; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateContext(QSize size);
    void PrepareContextForScene();
    void RenderFrame();
    void OnSceneLoaded(const std::shared_ptr<ZelvarEngine::Scene>& scene);
    void OnNativeWindowChanged();
    void ReleaseContext();
    // Runs a renderer call; a renderer fault is logged and leaves the view without a context.
    bool CallRenderer(const char* what, const std::function<void()>& call);
    void ShowProblem(const QString& message);
    void ClearProblem();

    std::unique_ptr<Ui::SceneEditorWindowClass> m_ui;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> m_context;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
    std::shared_ptr<ZelvarEngine::Platform::GraphicWindow> m_window;
    bool m_rotating = false;
    QPointF m_lastMousePosition;
    uint64_t m_sceneLoadedCallbackId = 0;
    uint64_t m_renderRequestCallbackId = 0;
};
}  // namespace ZelvarEditor::GUI::QT
