// Draws the asset browser's grid items (icon, texture picture or drawn thumbnail above the name, selection
// and hover fills; a name too wide for the item shortened in the middle, whole in its tooltip) and renames an
// item in place.
#pragma once

#include "RenderedThumbnails.h"
#include "ThumbnailCache.h"

#include <QFileInfo>
#include <QImage>
#include <QStyledItemDelegate>

#include <array>

class QFontMetrics;

namespace ZelvarEditor::GUI::QT
{
class PathItemStyle : public QStyledItemDelegate
{
public:
    // Paints the entries of any model whose items give their absolute path in
    // QFileSystemModel::FilePathRole (the file-system model, its filters, search results).
    explicit PathItemStyle(std::shared_ptr<Core::AssetRegistry> registry, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Shows the entry's file name as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // `name` as an item `width` pixels wide shows it: whole when each word fits a line, else
    // shortened in the middle ("Gold…ective").
    static QString ShownName(const QString& name, const QFontMetrics& metrics, int width);

    // The image a drag of the entry shows; null when there is none.
    QImage DragImage(const QModelIndex& index) const;
    // Forgets the texture thumbnails, after the disk or the registry changed.
    void ClearThumbnails() { m_thumbnails.Clear(); }
    // The drawn thumbnails of materials and models, which follow their assets' changes themselves.
    RenderedThumbnails* Rendered() const { return m_rendered; }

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
    static QFileInfo Entry(const QModelIndex& index);
    // The icon of the entry's kind.
    QImage KindIcon(const QFileInfo& entry) const;
    // What the grid shows: a texture's picture, a material's or model's drawn thumbnail, else the icon.
    QImage GridIcon(const QFileInfo& entry, int side) const;

    std::array<QImage, IconCount> m_icons;
    std::shared_ptr<Core::AssetRegistry> m_registry;
    mutable ThumbnailCache m_thumbnails;
    RenderedThumbnails* m_rendered;
};
}  // namespace ZelvarEditor::GUI::QT
