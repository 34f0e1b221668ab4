// The scene view's transform gizmo on the chosen entities: the mode its handles are in, whether
// they go along the world's axes or the primary entity's own, the handle under the pointer, and one
// drag at a time about the entities' centre (in steps while snapping), which becomes one undoable
// step ("Move Red Sphere", "Rotate 3 Entities") when the button is released.
#pragma once

#include <ZelvarEditor/GizmoDrag.h>
#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <memory>
#include <optional>
#include <vector>

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

class SceneViewGizmo
{
public:
    explicit SceneViewGizmo(SceneUndoStack& undoStack) : m_undoStack(undoStack) {}

    // The open scene's entities the selection names, the primary last; empty when it names none.
    static std::vector<std::shared_ptr<ZelvarEngine::GameEntity>> ChosenEntities();
    // The centre of the chosen entities' positions; empty when none is chosen.
    static std::optional<ZelvarEngine::Vector3> ChosenCentre();

    Core::GizmoMode GetMode() const { return m_mode; }
    // Switching modes ends no drag: a drag keeps the mode it started in.
    void SetMode(Core::GizmoMode mode) { m_mode = mode; }
    Core::GizmoSpace GetSpace() const { return m_space; }
    void SetSpace(Core::GizmoSpace space) { m_space = space; }
    void SetSnapSteps(const Core::SnapSteps& steps) { m_snapSteps = steps; }

    // Highlights the handle under `point`; true when the highlight changed.
    bool Hover(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point);
    // Starts dragging the handle under `point`; false when there is none.
    bool Press(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point);
    bool IsDragging() const { return m_drag.has_value(); }
    // Follows the pointer; `snap` (Ctrl held) makes the change go in the snapping steps.
    void DragTo(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point, bool snap);
    // Ends the drag; one that changed a transform is pushed as one undo step.
    void Release();
    // Ends the drag with the entities back where they started.
    void Cancel();

    // The grid, the selection's boxes, this gizmo and the axis indicator, in a view `viewPixels` high.
    ZelvarEngine::Rendering::OverlayLines Overlay(const ZelvarEngine::PerspectiveCamera& camera,
                                                  float viewPixels) const;

private:
    // The gizmo's frame on `entities` (at their centre, oriented by the primary); empty without any.
    std::optional<Core::GizmoFrame> FrameOn(
        const std::vector<std::shared_ptr<ZelvarEngine::GameEntity>>& entities, Core::GizmoMode mode) const;

    SceneUndoStack& m_undoStack;
    Core::GizmoMode m_mode = Core::GizmoMode::Move;
    Core::GizmoSpace m_space = Core::GizmoSpace::World;
    Core::SnapSteps m_snapSteps;
    Core::GizmoAxis m_highlighted = Core::GizmoAxis::None;
    std::optional<Core::GizmoDrag> m_drag;
    // The dragged entities and their transforms when the drag began.
    std::vector<std::shared_ptr<ZelvarEngine::GameEntity>> m_entities;
    std::vector<ZelvarEngine::Transform> m_starts;
};
}  // namespace ZelvarEditor::GUI::QT
