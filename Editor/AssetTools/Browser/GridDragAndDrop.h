// Dragging in the asset browser's grid: starts drags of entries ("path_drag_item") once the
// mouse has moved far enough, and takes drops of entries onto folders (a move) and of files from
// outside onto a folder or empty space (an import). Every drop it handles is consumed, so the
// view never copies dropped files itself.
#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

#include <functional>

class QDragMoveEvent;
class QDropEvent;
class QFileSystemModel;
class QListView;
class QMouseEvent;
class QSortFilterProxyModel;

namespace ZelvarEditor::GUI::QT
{
class AssetDrops;
class PathItemStyle;

class GridDragAndDrop : public QObject
{
public:
    GridDragAndDrop(QListView* view, QSortFilterProxyModel* filter, QFileSystemModel* files,
                    const PathItemStyle* itemStyle, const AssetDrops* drops);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MouseMoved(const QMouseEvent& event);
    void StartDrag();
    void DragMoved(QDragMoveEvent& event);
    void Dropped(QDropEvent& event);
    // The folder a drop at the target lands in, or an empty string over a file.
    QString DropFolder() const;

    QListView* m_view;
    QSortFilterProxyModel* m_filter;
    QFileSystemModel* m_files;
    const PathItemStyle* m_itemStyle;
    const AssetDrops* m_drops;
    QPoint m_pressPosition;
    QPersistentModelIndex m_pressedItem;
    bool m_dragging = false;
    QPersistentModelIndex m_dropTarget;
};
}  // namespace ZelvarEditor::GUI::QT
