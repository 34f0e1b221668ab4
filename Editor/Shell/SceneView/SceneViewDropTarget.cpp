#include "SceneViewDropTarget.h"

#include "EntityAssetDrops.h"
#include "SceneEditorWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/ScenePicking.h>

#include <QDropEvent>

namespace ZelvarEditor::GUI::QT
{
namespace
{
std::shared_ptr<ZelvarEngine::GameEntity> EntityAt(const SceneEditorWindow& view, const QDropEvent& event)
{
    const auto scene = Core::GetSceneManager()->GetCurrentScene();
    const auto ray = view.RayAt(view.mapToGlobal(event.position()));
    return scene && ray ? Core::PickEntity(*scene, *ray) : nullptr;
}
}  // namespace

SceneViewDropTarget::SceneViewDropTarget(SceneEditorWindow& view, SceneUndoStack& undoStack)
    : QObject(&view), m_view(view), m_undoStack(undoStack)
{
    view.setAcceptDrops(true);
    view.installEventFilter(this);
}

bool SceneViewDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != &m_view || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
    {
        return QObject::eventFilter(watched, event);
    }
    auto& drop = *static_cast<QDropEvent*>(event);
    const auto kind = EntityAssetDrops::KindOf(*drop.mimeData());
    const auto ray = m_view.RayAt(m_view.mapToGlobal(drop.position()));
    // A material needs an entity under the pointer; a model goes anywhere in the drawing.
    const bool accepted = ray && (kind == EntityAssetDrops::Kind::Model ||
                                  (kind == EntityAssetDrops::Kind::Material && EntityAt(m_view, drop)));
    if (!accepted)
    {
        drop.ignore();
        return true;
    }
    drop.acceptProposedAction();
    if (type == QEvent::Drop)
    {
        if (kind == EntityAssetDrops::Kind::Model)
        {
            const auto scene = Core::GetSceneManager()->GetCurrentScene();
            EntityAssetDrops::AddModel(m_undoStack, *drop.mimeData(), Core::PlacementPoint(*scene, *ray));
        }
        else
        {
            EntityAssetDrops::AssignMaterial(m_undoStack, *drop.mimeData(), EntityAt(m_view, drop));
        }
        m_view.setFocus();
    }
    return true;
}
}  // namespace ZelvarEditor::GUI::QT
