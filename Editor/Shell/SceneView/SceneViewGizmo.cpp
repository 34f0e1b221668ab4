/*
 * Turns pointer input on the scene view into changes of the chosen entities' transforms and
 * gathers the lines that show the handles. Press copies the starting transforms and begins a drag,
 * DragTo recomputes every transform from its copy, and then either Release records the result as
 * one undo step or Cancel writes the copies back. m_entities and m_starts are parallel lists that
 * hold something only while m_drag is set. Outside a drag the entities are looked up from the
 * selection on each call, so Hover and Overlay follow a changed selection by themselves.
 */
#include "SceneViewGizmo.h"

#include "SceneUndoStack.h"
#include "ValueEditCommand.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/SceneViewOverlay.h>
#include <ZelvarEditor/SelectionManager.h>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using Entities = std::vector<std::shared_ptr<ZelvarEngine::GameEntity>>;

bool SameTransform(const ZelvarEngine::Transform& a, const ZelvarEngine::Transform& b)
{
    // Rotation is compared as axis and angle, not as the resulting orientation, so the same pose
    // written with another axis counts as a change.
    return a.GetPosition() == b.GetPosition() && a.GetScale() == b.GetScale() &&
           a.GetRotationAxis() == b.GetRotationAxis() && a.GetRotationAngle() == b.GetRotationAngle();
}

void RequestRender()
{
    if (const auto scenes = Core::GetSceneManager())
    {
        scenes->RequestRender();
    }
}

std::optional<ZelvarEngine::Vector3> CentreOf(const Entities& entities)
{
    // An empty list has no centre, and going on would divide one by zero below.
    if (entities.empty())
    {
        return std::nullopt;
    }
    ZelvarEngine::Vector3 centre;
    for (const auto& entity : entities)
    {
        centre += entity->transform->GetPosition();
    }
    // The mean of the positions, not the middle of the bounds: entities at x = 0, 0 and 6 give 6 *
    // 1/3 = 2, not 3.
    return centre * (1.0f / static_cast<float>(entities.size()));
}

QString Verb(Core::GizmoMode mode)
{
    return mode == Core::GizmoMode::Rotate  ? QStringLiteral("Rotate")
           : mode == Core::GizmoMode::Scale ? QStringLiteral("Scale")
                                            : QStringLiteral("Move");
}

// "Move Red Sphere" for one entity, "Move 3 Entities" for several.
QString StepText(Core::GizmoMode mode, const Entities& entities)
{
    return entities.size() == 1
               ? QStringLiteral("%1 %2").arg(Verb(mode), QString::fromStdString(entities.front()->name))
               : QStringLiteral("%1 %2 Entities").arg(Verb(mode)).arg(entities.size());
}
}  // namespace

Entities SceneViewGizmo::ChosenEntities()
{
    Entities entities;
    const auto scenes = Core::GetSceneManager();
    for (const ZelvarEngine::Guid& uuid : Core::GetSelectionManager()->GetSelectedEntities())
    {
        // An id the open scene does not resolve, or an entity without a transform, is left out, so
        // the other methods use the transform of a chosen entity unchecked.
        if (auto entity = scenes->GetEntityByUUID(uuid); entity && entity->transform)
        {
            entities.push_back(std::move(entity));
        }
    }
    return entities;
}

std::optional<ZelvarEngine::Vector3> SceneViewGizmo::ChosenCentre()
{
    return CentreOf(ChosenEntities());
}

std::optional<Core::GizmoFrame> SceneViewGizmo::FrameOn(const Entities& entities, Core::GizmoMode mode) const
{
    const auto centre = CentreOf(entities);
    if (!centre)
    {
        return std::nullopt;
    }
    // A centre exists only for a non-empty list, so back() is valid here; it is the primary
    // entity.
    return Core::GizmoFrameFor(mode, m_space, *entities.back()->transform, *centre);
}

bool SceneViewGizmo::Hover(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point)
{
    // The grabbed handle stays highlighted during a drag, even when the pointer slides off it.
    if (m_drag)
    {
        return false;
    }
    const auto frame = FrameOn(ChosenEntities(), m_mode);
    // Without a frame the axis is None, which clears a highlight left over from an earlier
    // selection.
    const Core::GizmoAxis axis =
        frame ? Core::GizmoAxisAt(m_mode, camera, *frame, point) : Core::GizmoAxis::None;
    const bool changed = axis != m_highlighted;
    m_highlighted = axis;
    return changed;
}

bool SceneViewGizmo::Press(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point)
{
    Entities entities = ChosenEntities();
    const auto frame = FrameOn(entities, m_mode);
    if (!frame)
    {
        return false;
    }
    const Core::GizmoAxis axis = Core::GizmoAxisAt(m_mode, camera, *frame, point);
    if (axis == Core::GizmoAxis::None)
    {
        return false;
    }
    // The copies go in the same order as the entities, because DragTo, Release and Cancel pair the
    // two lists by index.
    m_starts.clear();
    for (const auto& entity : entities)
    {
        m_starts.push_back(*entity->transform);
    }
    m_entities = std::move(entities);
    m_highlighted = axis;
    // m_starts.back() is the primary's start, the same entity that oriented the frame. The mode,
    // frame and handle size are handed over once, here.
    m_drag.emplace(m_mode, axis, *frame, Core::GizmoSize(camera, frame->centre), m_starts.back(),
                   Core::RayThroughView(camera, point.x, point.y));
    RequestRender();
    return true;
}

void SceneViewGizmo::DragTo(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point,
                            bool snap)
{
    if (!m_drag)
    {
        return;
    }
    // The step comes from the drag's own mode, since SetMode may have changed m_mode meanwhile; 0
    // stands for no snapping.
    m_drag->DragTo(Core::RayThroughView(camera, point.x, point.y),
                   snap ? m_snapSteps.For(m_drag->GetMode()) : 0.0f);
    // Each transform is computed from its start, not from its current value, so successive pointer
    // moves do not add up.
    for (size_t i = 0; i < m_entities.size(); ++i)
    {
        *m_entities[i]->transform = m_drag->Apply(m_starts[i]);
    }
    RequestRender();
}

void SceneViewGizmo::Release()
{
    if (!m_drag)
    {
        return;
    }
    const Core::GizmoMode mode = m_drag->GetMode();
    const Entities entities = std::move(m_entities);
    const std::vector<ZelvarEngine::Transform> before = std::move(m_starts);
    // The gizmo is back to idle before the undo step is pushed, so code run by the push sees no
    // drag; clear() also gives the moved-from lists a known state.
    m_entities.clear();
    m_starts.clear();
    m_drag.reset();
    m_highlighted = Core::GizmoAxis::None;
    std::vector<ZelvarEngine::Transform> after;
    bool changed = false;
    for (size_t i = 0; i < entities.size(); ++i)
    {
        after.push_back(*entities[i]->transform);
        changed = changed || !SameTransform(before[i], after[i]);
    }
    // A handle pressed and released without effect leaves no step on the undo stack.
    if (!changed)
    {
        RequestRender();
        return;
    }
    // The step holds the transforms themselves rather than the gizmo's lists, so it works after
    // the selection has moved on and keeps them alive.
    std::vector<std::shared_ptr<ZelvarEngine::Transform>> transforms;
    for (const auto& entity : entities)
    {
        transforms.push_back(entity->transform);
    }
    m_undoStack.push(ValueEditCommand::Create<std::vector<ZelvarEngine::Transform>>(
        m_undoStack, StepText(mode, entities), before, after,
        [transforms](const std::vector<ZelvarEngine::Transform>& values)
        {
            for (size_t i = 0; i < transforms.size(); ++i)
            {
                *transforms[i] = values[i];
            }
        },
        ValueEditCommand::NewEdit()));
}

void SceneViewGizmo::Cancel()
{
    if (!m_drag)
    {
        return;
    }
    // Assigning through the pointer keeps the same transform object, so others that share it see
    // the old values again.
    for (size_t i = 0; i < m_entities.size(); ++i)
    {
        *m_entities[i]->transform = m_starts[i];
    }
    m_drag.reset();
    m_entities.clear();
    m_starts.clear();
    m_highlighted = Core::GizmoAxis::None;
    RequestRender();
}

ZelvarEngine::Rendering::OverlayLines SceneViewGizmo::Overlay(const ZelvarEngine::PerspectiveCamera& camera,
                                                              float viewPixels) const
{
    // A running drag shows the entities and mode it began with, whatever the selection and m_mode
    // are now.
    const Entities entities = m_drag ? m_entities : ChosenEntities();
    const Core::GizmoMode mode = m_drag ? m_drag->GetMode() : m_mode;
    std::vector<const ZelvarEngine::GameEntity*> selected;
    for (const auto& entity : entities)
    {
        selected.push_back(entity.get());
    }
    std::optional<Core::GizmoView> gizmo;
    // The frame is built from the current transforms, so the handles travel with the dragged
    // entities. With nothing chosen the overlay is still built, only without a gizmo.
    if (const auto frame = FrameOn(entities, mode))
    {
        gizmo = Core::GizmoView{mode, *frame, m_highlighted, viewPixels};
    }
    return Core::SceneViewOverlay(camera, selected, gizmo);
}
}  // namespace ZelvarEditor::GUI::QT
