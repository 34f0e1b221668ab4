#include "EntityListDropTarget.h"

#include "EntityAssetDrops.h"
#include "GameEntityModel.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <QDropEvent>
#include <QListView>

namespace ZelvarEditor::GUI::QT
{
namespace
{
std::shared_ptr<ZelvarEngine::GameEntity> EntityAt(const QListView& list, const QPoint& position)
{
    const QModelIndex row = list.indexAt(position);
    if (!row.isValid())
    {
        return nullptr;
    }
    return Core::GetSceneManager()->GetEntityByUUID(Core::GuidGenerator::GenerateGUIDFromString(
        row.data(GameEntityModel::UuidRole).toString().toStdString()));
}
}  // namespace

EntityListDropTarget::EntityListDropTarget(QListView& list, SceneUndoStack& undoStack,
                                           const NewEntityPlace& place)
    : QObject(&list), m_list(list), m_undoStack(undoStack), m_place(place)
{
    list.setAcceptDrops(true);
    list.setDropIndicatorShown(true);
    list.viewport()->installEventFilter(this);
}

bool EntityListDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != m_list.viewport() ||
        (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
    {
        return QObject::eventFilter(watched, event);
    }
    auto& drop = *static_cast<QDropEvent*>(event);
    const QPoint position = drop.position().toPoint();
    const auto kind = EntityAssetDrops::KindOf(*drop.mimeData());
    // A material needs the row of an entity under the pointer; a model goes anywhere in the list.
    const bool accepted = kind == EntityAssetDrops::Kind::Model ||
                          (kind == EntityAssetDrops::Kind::Material && EntityAt(m_list, position));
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
            const auto place = m_place ? m_place() : std::nullopt;
            EntityAssetDrops::AddModel(m_undoStack, *drop.mimeData(),
                                       place.value_or(ZelvarEngine::Vector3{}));
        }
        else
        {
            EntityAssetDrops::AssignMaterial(m_undoStack, *drop.mimeData(), EntityAt(m_list, position));
        }
    }
    return true;
}
}  // namespace ZelvarEditor::GUI::QT
