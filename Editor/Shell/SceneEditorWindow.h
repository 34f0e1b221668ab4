// The "Scene" panel: the renderer's editor context draws the open scene through the editor's
// own fly camera (right button to look around, W/A/S/D to move), on demand.
#pragma once

#include "CameraControls.h"

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class SceneEditorWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class RenderViewport;

class SceneEditorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SceneEditorWindow(QWidget* parent = nullptr);
    ~SceneEditorWindow() override;

    // Empty until the first resize, and while the renderer could not give this view a context.
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> GetGraphicContext() const;
    // Created by the first resize.
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> GetEditorCamera() const { return m_camera; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitCamera(QSize size);
    void OnContextCreated();
    void PrepareContextForScene();
    void OnSceneLoaded(const std::shared_ptr<ZelvarEngine::Scene>& scene);

    std::unique_ptr<Ui::SceneEditorWindowClass> m_ui;
    RenderViewport* m_viewport = nullptr;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
    CameraSteering m_steering;
    Core::CallbackSubscription m_sceneLoadedSubscription;
    Core::CallbackSubscription m_renderRequestSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
