// The scene view's transform gizmo on the selected entity: the mode its handles are in, the
// handle under the pointer, and one drag at a time, which becomes one undoable "Move <entity>"
// step when the button is released.
#pragma once

#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <memory>
#include <optional>

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

class SceneViewGizmo
{
public:
    explicit SceneViewGizmo(SceneUndoStack& undoStack) : m_undoStack(undoStack) {}

    // The open scene's entity the selection names; null when it names none.
    static std::shared_ptr<ZelvarEngine::GameEntity> SelectedEntity();

    Core::GizmoMode GetMode() const { return m_mode; }
    // Switching modes ends no drag: a drag keeps the mode it started in.
    void SetMode(Core::GizmoMode mode) { m_mode = mode; }

    // Highlights the handle under `point`; true when the highlight changed.
    bool Hover(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point);
    // Starts dragging the selected entity's handle under `point`; false when there is none.
    bool Press(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point);
    bool IsDragging() const { return m_drag.has_value(); }
    void DragTo(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point);
    // Ends the drag; one that changed the entity's transform is pushed as one undo step.
    void Release();
    // Ends the drag with the entity back where it started.
    void Cancel();

    // The grid, the selection's box, this gizmo and the axis indicator.
    ZelvarEngine::Rendering::OverlayLines Overlay(const ZelvarEngine::PerspectiveCamera& camera) const;

private:
    SceneUndoStack& m_undoStack;
    Core::GizmoMode m_mode = Core::GizmoMode::Move;
    Core::GizmoAxis m_highlighted = Core::GizmoAxis::None;
    std::optional<Core::GizmoDrag> m_drag;
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
};
}  // namespace ZelvarEditor::GUI::QT
