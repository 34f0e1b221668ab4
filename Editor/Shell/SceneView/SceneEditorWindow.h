// The "Scene" panel: the renderer's editor context draws the open scene through the editor's
// own camera, on demand: right button to look around and, while it is held, W/A/S/D to fly;
// middle button to pan; the wheel to dolly toward the view's target by a share of the way;
// Alt+left button to orbit about the chosen entities (the target without them); F to frame the
// selected entity. A left click selects the entity under the cursor, or nothing on the
// background; Ctrl+click adds it to the selection or takes it out. Each scene's camera is kept in
// the project's preferences. Over the scene it draws a ground grid, an axis indicator, a box
// around each chosen entity, the transform gizmo, whose mode the panel's tool bar (or 1, 2 and 3)
// switches (Escape cancels a gizmo drag; Ctrl snaps it in the steps of the tool bar's "Snap"
// menu), the scene camera's frustum and the lights' markers, which a click selects in the scene
// settings. The tool bar also switches the view mode, remembered per scene: "Preview" draws every
// entity in the grey preview shading (splines as curves over it), "Shaded" draws what the game's
// hybrid renderer draws.
#pragma once

#include "SceneViewGizmo.h"

#include <ZelvarEditor/CallbackSubscription.h>
#include <ZelvarEditor/ScenePicking.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace Ui
{
class SceneEditorWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class EntityActions;
class RenderViewport;
class SceneUndoStack;

class SceneEditorWindow : public QWidget
{
    Q_OBJECT

public:
    // Gizmo drags go on `undoStack`.
    explicit SceneEditorWindow(SceneUndoStack& undoStack, QWidget* parent = nullptr);
    ~SceneEditorWindow() override;

    // Empty until the first resize, and while the renderer could not give this view a context.
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> GetGraphicContext() const;
    // Created by the first resize.
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> GetEditorCamera() const { return m_camera; }

    enum class ViewMode
    {
        Preview,
        Shaded,
    };
    ViewMode GetViewMode() const { return m_viewMode; }
    // Draws in `mode` from now on (through a new context when it changes) and remembers it for
    // the open scene.
    void SetViewMode(ViewMode mode);

    // Turns the view's camera to the chosen entity (nothing without one or before the first resize).
    void FrameSelection();

    // The ray through the drawing at a global position; empty outside it or before the first resize.
    std::optional<Core::Ray> RayAt(const QPointF& globalPosition) const;
    // Where a new entity goes: the point the middle of the view looks at (see Core::PlacementPoint);
    // empty before the first resize.
    std::optional<ZelvarEngine::Vector3> NewEntityPlace() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FitCamera(QSize size);
    void OnContextCreated();
    void PrepareContextForScene();
    void OnSceneLoaded(const std::shared_ptr<ZelvarEngine::Scene>& scene);
    // The point of the drawing under a global position; empty outside it.
    std::optional<Core::ViewPoint> ViewPointAt(const QPointF& globalPosition) const;
    // Selects what lies under `point`; with `toggle` (Ctrl) an entity there joins or leaves the
    // chosen entities instead.
    // What a click at `point` chooses: a marker's settings entry, an entity, or nothing (empty).
    std::string SelectionAt(const Core::ViewPoint& point) const;
    void PickAt(const Core::ViewPoint& point, bool toggle);
    // The menu of the entity edits, for the entity under the pointer.
    void ShowEntityMenu(const QPointF& globalPosition);
    void SetGizmoMode(Core::GizmoMode mode);
    // The tool bar's Local/World switch of the gizmo's handles (X while the view has the focus).
    // The digits 1, 2 and 3 as the Move, Rotate and Scale buttons' shortcuts.
    void AddGizmoModeKeys();
    void ConnectGizmoSpace();
    // The tool bar's "Snap" button, showing the steps the project's preferences remember.
    void AddSnapStepsButton();
    void RememberCamera() const;
    // Puts the camera where it stood in the open scene, when the preferences remember that.
    void RecallCamera();
    // Shows the mode remembered for the open scene (Preview when none is); true when it changed.
    bool RecallViewMode();
    // Shows `mode` on the tool bar and draws through a context of its kind from now on.
    void UseViewMode(ViewMode mode);

    enum class Drag
    {
        None,
        Look,
        Pan,
        Orbit,
    };

    std::unique_ptr<Ui::SceneEditorWindowClass> m_ui;
    RenderViewport* m_viewport = nullptr;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
    SceneViewGizmo m_gizmo;
    ViewMode m_viewMode = ViewMode::Preview;
    Drag m_drag = Drag::None;
    // How far ahead of the camera the view's target lies, and the point an orbit turns about.
    float m_targetDistance = 5.0f;
    ZelvarEngine::Vector3 m_orbitPivot;
    // The scene whose camera m_camera is, as the preferences name it.
    std::string m_cameraScenePath;
    QPointF m_lastMousePosition;
    QPointF m_rightPressPosition;
    EntityActions* m_entityActions = nullptr;
    Core::CallbackSubscription m_sceneLoadedSubscription;
    Core::CallbackSubscription m_renderRequestSubscription;
    Core::CallbackSubscription m_selectionSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
