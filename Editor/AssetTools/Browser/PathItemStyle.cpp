/*
 * Draws each entry as a picture above its name and lets the user rename it in place. Entries are
 * read from the index through the file path role, so the delegate needs no particular model type.
 * Painting takes its picture from GridIcon, which prefers a thumbnail and falls back on KindIcon,
 * while DragImage makes its own choice for some kinds. An edit passes through createEditor,
 * setEditorData and setModelData, and the last gives the new name to the registry instead of the
 * model.
 */
#include "PathItemStyle.h"

#include "AssetKind.h"
#include "AssetNames.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int kItemWidth = 80;
// The picture takes a square of the item's width, which leaves 140 - 80 = 60 for the name.
constexpr int kItemHeight = 140;
}  // namespace

QFileInfo PathItemStyle::Entry(const QModelIndex& index)
{
    return QFileInfo(index.data(QFileSystemModel::FilePathRole).toString());
}

// The images are looked up by constants such as Folder and Scene, so their order here must match
// the values of those constants.
PathItemStyle::PathItemStyle(std::shared_ptr<Core::AssetRegistry> registry, QObject* parent)
    : QStyledItemDelegate(parent),
      m_icons{QImage(QStringLiteral(":/ZelvarEditorWindow/folder.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/file.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/hlsl.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/3d-model.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/texture.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/material.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/scene.png"))},
      m_registry(registry),
      m_thumbnails(registry),
      m_rendered(new RenderedThumbnails(std::move(registry), kItemWidth, this))
{
}

QSize PathItemStyle::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {kItemWidth, kItemHeight};
}

QImage PathItemStyle::KindIcon(const QFileInfo& entry) const
{
    // Tested before the suffix, so a folder named "old.png" still gets the folder icon.
    if (entry.isDir())
    {
        return m_icons[Folder];
    }
    switch (KindOfSuffix(entry.suffix()))
    {
        case AssetKind::Shader:
            return m_icons[Hlsl];
        case AssetKind::Texture:
            return m_icons[Texture];
        case AssetKind::Model:
            // ".obj" files keep the plain file icon in the grid (their drag shows the model icon).
            return entry.suffix().toLower() == QLatin1String("obj") ? m_icons[File] : m_icons[Model3D];
        case AssetKind::Material:
            return m_icons[MaterialIcon];
        case AssetKind::Scene:
            return m_icons[Scene];
        case AssetKind::Other:
            break;
    }
    return m_icons[File];
}

QImage PathItemStyle::GridIcon(const QFileInfo& entry, int side) const
{
    // A folder counts as Other whatever its name, which keeps it away from both thumbnail sources.
    const AssetKind kind = entry.isDir() ? AssetKind::Other : KindOfSuffix(entry.suffix());
    if (kind == AssetKind::Texture)
    {
        // Textures are requested at the side asked for, while rendered thumbnails have the fixed
        // width set in the constructor.
        return m_thumbnails.Thumbnail(entry.absoluteFilePath(), side);
    }
    if (RenderedThumbnails::Draws(kind))
    {
        // The kind's icon until the renderer has drawn the thumbnail, or when it cannot.
        const QImage drawn = m_rendered->Thumbnail(entry.absoluteFilePath());
        return drawn.isNull() ? KindIcon(entry) : drawn;
    }
    return KindIcon(entry);
}

QString PathItemStyle::ShownName(const QString& name, const QFontMetrics& metrics, int width)
{
    // Words wrap onto the lines below; a word wider than the item keeps its start and its end.
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Words are measured one by one, since spaces allow a line break. At width 80, words of 50 and
    // 60 fit and the name stays whole; one word of 95 shortens the entire name to a single line.
    const bool fits =
        std::all_of(words.begin(), words.end(),
                    [&](const QString& word) { return metrics.horizontalAdvance(word) <= width; });
    return fits ? name : metrics.elidedText(name, Qt::ElideMiddle, width);
}

bool PathItemStyle::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
    {
        // Other kinds of help and places without an item keep the default behaviour.
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // The whole name, which the item may show shortened.
    QToolTip::showText(event->globalPos(), Entry(index).fileName(), view);
    return true;
}

QImage PathItemStyle::DragImage(const QModelIndex& index) const
{
    const QFileInfo entry = Entry(index);
    if (entry.isDir())
    {
        return m_icons[Folder];
    }
    switch (KindOfSuffix(entry.suffix()))
    {
        case AssetKind::Texture:
            // The drag shows the same thumbnail as the grid.
            return GridIcon(entry, kItemWidth);
        case AssetKind::Model:
            return m_icons[Model3D];
        case AssetKind::Scene:
            // A dragged scene shows the plain file icon, although the grid gives scenes their own.
            return m_icons[File];
        default:
            // Materials end up here too, so their drag shows the kind's icon and not the rendered
            // thumbnail.
            return KindIcon(entry);
    }
}

void PathItemStyle::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    // The view uses the same painter for other items, so the pen and render hint set below must be
    // undone at the end.
    painter->save();
    const QRect item = option.rect;
    const QRect iconSquare(item.topLeft(), QSize(item.width(), item.width()));
    // bottom() is the last row inside a QRect, hence the + 1: for an item of 80 by 140 at row 0,
    // the icon covers rows 0 to 79 and the text starts at 80 with a height of 60.
    const QRect textArea(item.left(), iconSquare.bottom() + 1, item.width(), item.height() - item.width());
    const QFileInfo entry = Entry(index);
    constexpr int kNameFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // Shortening affects only what is drawn; the editor starts with the full EditableName.
    const QString name = ShownName(EditableName(entry), painter->fontMetrics(), textArea.width());
    // The highlight ends below the name's last line, not at the bottom of the item's room.
    const QRect nameLines = painter->boundingRect(textArea, kNameFlags, name);
    // With the item's last row at 139, a name ending at row 95 is marked down to 97, and a name
    // that runs past the item is marked no further than 139.
    const QRect marked(item.topLeft(), QPoint(item.right(), std::min(item.bottom(), nameLines.bottom() + 2)));
    QColor textColour = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected)
    {
        painter->fillRect(marked, QColor(QStringLiteral("#1133ee")));
        // Replaces the palette's text colour, which could be too dark to read on the blue fill.
        textColour = Qt::white;
    }
    else if (option.state & QStyle::State_MouseOver)
    {
        painter->fillRect(marked, QColor(QStringLiteral("#3366bb")));
    }
    painter->setPen(textColour);
    painter->drawText(textArea, kNameFlags, name);
    const QImage icon = GridIcon(entry, iconSquare.width());
    if (!icon.isNull())
    {
        // Thumbnails keep their aspect ratio inside the square.
        const QSize drawn = icon.size().scaled(iconSquare.size(), Qt::KeepAspectRatio);
        // An image of 200 by 100 becomes 80 by 40 in a square of 80, centred with about 20 rows
        // free above and below.
        QRect target(QPoint(), drawn);
        target.moveCenter(iconSquare.center());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, icon);
    }
    painter->restore();
}

QWidget* PathItemStyle::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return editor;
}

void PathItemStyle::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(EditableName(Entry(index)));
    // With everything selected, the first key typed replaces the old name.
    line->selectAll();
}

void PathItemStyle::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const QFileInfo entry = Entry(index);
    const QString name = static_cast<QLineEdit*>(editor)->text().trimmed();
    // Closing the editor without a change, or with only outer blanks added, neither renames nor
    // logs anything.
    if (name == EditableName(entry))
    {
        return;
    }
    const QString refusal = RenameRefusal(name, entry);
    // A refused name stops here: the registry is not called, the entry keeps its name, and the log
    // gives the reason.
    if (!refusal.isEmpty())
    {
        ZelvarEngine::Logger::LogError(QStringLiteral("Cannot rename %1 to \"%2\": %3")
                                           .arg(entry.absoluteFilePath(), name, refusal)
                                           .toStdString());
        return;
    }
    // The registry does the rename, so the model argument stays unused.
    Core::AssetRegistry_RenamePath(*m_registry, entry.absoluteFilePath().toStdString(), name.toStdString());
}

void PathItemStyle::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const
{
    const QRect item = option.rect;
    // Places the editor just below the icon square, where paint starts the name. It is as high as
    // its own size hint, so a long name scrolls in one line instead of wrapping.
    editor->setGeometry(item.left(), item.top() + item.width(), item.width(), editor->sizeHint().height());
}
}  // namespace ZelvarEditor::GUI::QT
