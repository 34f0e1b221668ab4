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
bool SameTransform(const ZelvarEngine::Transform& a, const ZelvarEngine::Transform& b)
{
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
}  // namespace

std::shared_ptr<ZelvarEngine::GameEntity> SceneViewGizmo::SelectedEntity()
{
    const auto uuid = Core::Selection::EntityOf(Core::GetSelectionManager()->GetSelectedObject());
    return uuid ? Core::GetSceneManager()->GetEntityByUUID(*uuid) : nullptr;
}

bool SceneViewGizmo::Hover(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point)
{
    if (m_drag)
    {
        return false;
    }
    const auto entity = SelectedEntity();
    const Core::GizmoAxis axis =
        entity ? Core::GizmoAxisAt(m_mode, camera, *entity->transform,
                                   Core::GizmoSize(camera, entity->transform->GetPosition()), point)
               : Core::GizmoAxis::None;
    const bool changed = axis != m_highlighted;
    m_highlighted = axis;
    return changed;
}

bool SceneViewGizmo::Press(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point)
{
    const auto entity = SelectedEntity();
    if (!entity || !entity->transform)
    {
        return false;
    }
    const float size = Core::GizmoSize(camera, entity->transform->GetPosition());
    const Core::GizmoAxis axis = Core::GizmoAxisAt(m_mode, camera, *entity->transform, size, point);
    if (axis == Core::GizmoAxis::None)
    {
        return false;
    }
    m_entity = entity;
    m_highlighted = axis;
    m_drag.emplace(m_mode, axis, *entity->transform, size, Core::RayThroughView(camera, point.x, point.y));
    RequestRender();
    return true;
}

void SceneViewGizmo::DragTo(const ZelvarEngine::PerspectiveCamera& camera, const Core::ViewPoint& point)
{
    if (m_drag)
    {
        *m_entity->transform = m_drag->DragTo(Core::RayThroughView(camera, point.x, point.y));
        RequestRender();
    }
}

void SceneViewGizmo::Release()
{
    if (!m_drag)
    {
        return;
    }
    const ZelvarEngine::Transform before = m_drag->GetStart();
    const ZelvarEngine::Transform after = m_drag->GetCurrent();
    const QString verb = m_drag->GetMode() == Core::GizmoMode::Rotate  ? QStringLiteral("Rotate")
                         : m_drag->GetMode() == Core::GizmoMode::Scale ? QStringLiteral("Scale")
                                                                       : QStringLiteral("Move");
    const auto entity = std::move(m_entity);
    m_drag.reset();
    m_highlighted = Core::GizmoAxis::None;
    if (SameTransform(before, after))
    {
        RequestRender();
        return;
    }
    m_undoStack.push(ValueEditCommand::Create<ZelvarEngine::Transform>(
        m_undoStack, QStringLiteral("%1 %2").arg(verb, QString::fromStdString(entity->name)), before, after,
        [transform = entity->transform](const ZelvarEngine::Transform& value) { *transform = value; },
        ValueEditCommand::NewEdit()));
}

void SceneViewGizmo::Cancel()
{
    if (m_drag)
    {
        *m_entity->transform = m_drag->GetStart();
        m_drag.reset();
        m_entity.reset();
        m_highlighted = Core::GizmoAxis::None;
        RequestRender();
    }
}

ZelvarEngine::Rendering::OverlayLines SceneViewGizmo::Overlay(
    const ZelvarEngine::PerspectiveCamera& camera) const
{
    const auto entity = m_drag ? m_entity : SelectedEntity();
    return Core::SceneViewOverlay(camera, entity.get(), m_drag ? m_drag->GetMode() : m_mode, m_highlighted);
}
}  // namespace ZelvarEditor::GUI::QT
