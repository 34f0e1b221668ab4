/*
 * Lets assets be dropped on the scene view by filtering the view's events before its own handlers
 * see them. For a drop, spotOf turns the pointer position into a ray and from it the entity hit
 * and the place for a new one, and EntityAssetDrops does the edit with the undo stack.
 */
#include "SceneViewDropTarget.h"

#include "EntityAssetDrops.h"
#include "SceneEditorWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/ScenePicking.h>

#include <QDropEvent>

namespace ZelvarEditor::GUI::QT
{
SceneViewDropTarget::SceneViewDropTarget(SceneEditorWindow& view, SceneUndoStack& undoStack)
    : QObject(&view), m_view(view), m_undoStack(undoStack)
{
    view.setAcceptDrops(true);
    view.installEventFilter(this);
}

bool SceneViewDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // A material goes to the entity under the pointer; a model anywhere in the drawing.
    const auto spotOf = [this](const QDropEvent& drop)
    {
        EntityAssetDrops::DropSpot spot;
        const auto scene = Core::GetSceneManager()->GetCurrentScene();
        // RayAt expects a global position. Outside the drawing or without a scene, the spot keeps
        // its default values.
        if (const auto ray = m_view.RayAt(m_view.mapToGlobal(drop.position())); scene && ray)
        {
            spot.entity = Core::PickEntity(*scene, *ray);
            spot.place = Core::PlacementPoint(*scene, *ray);
        }
        return spot;
    };
    if (watched == &m_view && EntityAssetDrops::Handle(*event, m_undoStack, spotOf))
    {
        return true;
    }
    return QObject::eventFilter(watched, event);
}
}  // namespace ZelvarEditor::GUI::QT
