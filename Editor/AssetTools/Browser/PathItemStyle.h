// Draws the asset browser's grid items (icon or texture thumbnail above the name, selection and
// hover fills) and renames an item in place.
#pragma once

#include "ThumbnailCache.h"

#include <QImage>
#include <QStyledItemDelegate>

#include <array>

class QFileSystemModel;
class QSortFilterProxyModel;

namespace ZelvarEditor::GUI::QT
{
class PathItemStyle : public QStyledItemDelegate
{
public:
    PathItemStyle(QSortFilterProxyModel* filter, std::shared_ptr<Core::AssetRegistry> registry,
                  QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The image a drag of the entry shows; null when there is none.
    QImage DragImage(const QModelIndex& index) const;
    // Forgets the thumbnails, after the disk or the registry changed.
    void ClearThumbnails() { m_thumbnails.Clear(); }

private:
    enum Icon
    {
        Folder,
        File,
        Hlsl,
        Model3D,
        Texture,
        MaterialIcon,
        Scene,
        IconCount
    };
    QImage GridIcon(const QModelIndex& sourceIndex, int side) const;

    QSortFilterProxyModel* m_filter;
    QFileSystemModel* m_files;
    std::array<QImage, IconCount> m_icons;
    std::shared_ptr<Core::AssetRegistry> m_registry;
    mutable ThumbnailCache m_thumbnails;
};
}  // namespace ZelvarEditor::GUI::QT
