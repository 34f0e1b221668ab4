// A modal viewer of one mesh of a model: the mesh on a textured floor, drawn by a hybrid context
// of its own in a native child window; dragging with the left button orbits the camera about the
// mesh, the wheel zooms toward it, dragging with the right button turns the camera and W, A, S, D
// move it.
#pragma once

#include "CameraControls.h"

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Scene/Scene.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QDialog>

#include <memory>

namespace Ui
{
class MeshViewWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class RenderViewport;

class MeshViewWindow : public QDialog
{
    Q_OBJECT

public:
    // `entry` is the mesh's element of the model metadata's "meshes" array; a mesh the asset
    // registry does not know is shown as a unit sphere.
    MeshViewWindow(QWidget* parent, const ZelvarEngine::SerializationStream& entry);
    ~MeshViewWindow() override;

    RenderViewport* Viewport() const { return m_viewport; }
    const std::shared_ptr<ZelvarEngine::PerspectiveCamera>& Camera() const { return m_camera; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FitCamera(QSize size);
    void PrepareScene();
    // Where the shown mesh stands (the origin before the scene is made).
    ZelvarEngine::Vector3 MeshPosition() const;

    std::unique_ptr<Ui::MeshViewWindowClass> m_ui;
    RenderViewport* m_viewport = nullptr;
    std::shared_ptr<ZelvarEngine::Mesh> m_mesh;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    CameraSteering m_steering;
};
}  // namespace ZelvarEditor::GUI::QT
