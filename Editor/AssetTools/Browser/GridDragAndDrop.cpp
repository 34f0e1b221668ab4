/*
 * Filters the events of the grid and its viewport and handles both ends of a drag. A press records
 * the item under the mouse, and a move past the start distance sends that item's path off in a
 * QDrag. For incoming drags, DragMoved and Dropped first set the target item, from which
 * DropFolder derives the folder. AssetDrops then judges and carries out the move or import.
 */
#include "GridDragAndDrop.h"

#include "AssetDrops.h"
#include "PathItemStyle.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSortFilterProxyModel>

namespace ZelvarEditor::GUI::QT
{
GridDragAndDrop::GridDragAndDrop(QListView* view, QSortFilterProxyModel* filter, QFileSystemModel* files,
                                 const PathItemStyle* itemStyle, const AssetDrops* drops)
    : QObject(view), m_view(view), m_filter(filter), m_files(files), m_itemStyle(itemStyle), m_drops(drops)
{
    m_view->setDragEnabled(false);
    m_view->setAcceptDrops(true);
    m_view->viewport()->setAcceptDrops(true);
    m_view->setDropIndicatorShown(false);
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    m_view->installEventFilter(this);
    // Mouse and drag events of an item view arrive at its viewport, and indexAt expects viewport
    // coordinates.
    m_view->viewport()->installEventFilter(this);
}

bool GridDragAndDrop::eventFilter(QObject*, QEvent* event)
{
    switch (event->type())
    {
        case QEvent::MouseButtonPress:
        {
            const auto* press = static_cast<QMouseEvent*>(event);
            m_pressPosition = press->position().toPoint();
            m_pressedItem = m_view->indexAt(m_pressPosition);
            // Returning false passes the press on to the view, which still selects the item.
            return false;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            m_pressedItem = QPersistentModelIndex();
            return false;
        case QEvent::MouseMove:
            return MouseMoved(*static_cast<QMouseEvent*>(event));
        case QEvent::DragEnter:
            // Every drag is accepted on entry, because a refused one would send no move events;
            // DragMoved then decides for each position.
            static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::DragMove:
            DragMoved(*static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::DragLeave:
            return true;
        case QEvent::Drop:
            Dropped(*static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
    }
}

bool GridDragAndDrop::MouseMoved(const QMouseEvent& event)
{
    // The distance is the sum of both axes: with a start distance of 10, 6 across and 4 down
    // starts a drag, 6 and 3 does not.
    if (!(event.buttons() & Qt::LeftButton) || !m_pressedItem.isValid() || m_dragging ||
        (event.position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
    {
        return false;
    }
    // StartDrag blocks while events are still handled, so the flag keeps further mouse moves from
    // starting a second drag. The state is reset afterwards because the drag can swallow the
    // button's release.
    m_dragging = true;
    StartDrag();
    m_dragging = false;
    m_pressedItem = QPersistentModelIndex();
    return true;
}

void GridDragAndDrop::StartDrag()
{
    // The view's indexes belong to the filter, while the file-system model accepts only its own.
    const QModelIndex sourceIndex = m_filter->mapToSource(m_pressedItem);
    if (!sourceIndex.isValid())
    {
        return;
    }
    // Qt deletes the drag object once the drag is over, so it is not freed here.
    auto* drag = new QDrag(m_view);
    drag->setMimeData(CreatePathDragData(m_files->filePath(sourceIndex)));
    const QImage image = m_itemStyle->DragImage(m_pressedItem);
    QPixmap pixmap(80, 80);
    if (image.isNull())
    {
        pixmap.fill(Qt::transparent);
    }
    else
    {
        pixmap = QPixmap::fromImage(image.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

QString GridDragAndDrop::DropFolder() const
{
    // Over empty space the drop lands in the folder that the grid shows. Callers must set
    // m_dropTarget first, or the answer is for an earlier position.
    if (!m_dropTarget.isValid())
    {
        return m_files->filePath(m_filter->mapToSource(m_view->rootIndex()));
    }
    const QModelIndex target = m_filter->mapToSource(m_dropTarget);
    return m_files->isDir(target) ? m_files->filePath(target) : QString();
}

void GridDragAndDrop::DragMoved(QDragMoveEvent& event)
{
    m_dropTarget = m_view->indexAt(event.position().toPoint());
    const QString folder = DropFolder();
    bool accepted = false;
    if (AssetDrops::HasExternalFiles(event))
    {
        accepted = !folder.isEmpty();
    }
    else if (m_dropTarget.isValid() && !folder.isEmpty())
    {
        // A move needs a folder item under the mouse; empty space stands for the shown folder,
        // which already holds the grid's entries.
        accepted = m_drops->AcceptsMove(event, folder);
    }
    event.setAccepted(accepted);
    if (accepted)
    {
        event.acceptProposedAction();
    }
}

void GridDragAndDrop::Dropped(QDropEvent& event)
{
    // Found again from the drop's own position, not taken from the last drag move.
    m_dropTarget = m_view->indexAt(event.position().toPoint());
    const QString folder = DropFolder();
    if (AssetDrops::HasExternalFiles(event) && !folder.isEmpty())
    {
        m_drops->Import(event, folder);
        event.acceptProposedAction();
        return;
    }
    if (m_dropTarget.isValid() && !folder.isEmpty() && m_drops->Move(event, folder))
    {
        event.acceptProposedAction();
        return;
    }
    // The event is still consumed by eventFilter, so the sender sees a refusal and the view does
    // nothing with it.
    event.ignore();
}
}  // namespace ZelvarEditor::GUI::QT
