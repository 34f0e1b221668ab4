/*
 * Lets an entity list accept asset drags by filtering the events of its viewport. For a drag event
 * the filter works out a drop spot from the pointer and the place function, and
 * EntityAssetDrops::Handle decides what to do with it. Events it does not handle go on to the base
 * class.
 */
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

// The list becomes the parent and so deletes this object. The undo stack and the place function
// are held by reference and must outlive it.
EntityListDropTarget::EntityListDropTarget(QListView& list, SceneUndoStack& undoStack,
                                           const NewEntityPlace& place)
    : QObject(&list), m_list(list), m_undoStack(undoStack), m_place(place)
{
    list.setAcceptDrops(true);
    list.setDropIndicatorShown(true);
    // A scroll area's viewport receives the drag events, so the filter sits there and not on the
    // list itself.
    list.viewport()->installEventFilter(this);
}

bool EntityListDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // A material goes to the entity of the row under the pointer; a model where new entities go.
    const auto spotOf = [this](const QDropEvent& drop)
    {
        // With no place function, or none returned by it, a default Vector3 is used, so a model
        // dropped here has a place in each case.
        const auto place = m_place ? m_place() : std::nullopt;
        return EntityAssetDrops::DropSpot{EntityAt(m_list, drop.position().toPoint()),
                                          place.value_or(ZelvarEngine::Vector3{})};
    };
    if (watched == m_list.viewport() && EntityAssetDrops::Handle(*event, m_undoStack, spotOf))
    {
        return true;
    }
    return QObject::eventFilter(watched, event);
}
}  // namespace ZelvarEditor::GUI::QT
