#include "PathItemStyle.h"

#include "AssetNames.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QToolTip>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int kItemWidth = 80;
constexpr int kItemHeight = 140;

bool IsTexture(const QString& suffix)
{
    return suffix == QLatin1String("png") || suffix == QLatin1String("jpeg") ||
           suffix == QLatin1String("jpg");
}
}  // namespace

PathItemStyle::PathItemStyle(QSortFilterProxyModel* filter, std::shared_ptr<Core::AssetRegistry> registry,
                             QObject* parent)
    : QStyledItemDelegate(parent),
      m_filter(filter),
      m_files(qobject_cast<QFileSystemModel*>(filter->sourceModel())),
      m_icons{QImage(QStringLiteral(":/ZelvarEditorWindow/folder.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/file.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/hlsl.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/3d-model.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/texture.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/material.png")),
              QImage(QStringLiteral(":/ZelvarEditorWindow/scene.png"))},
      m_registry(registry),
      m_thumbnails(std::move(registry))
{
}

QSize PathItemStyle::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {kItemWidth, kItemHeight};
}

QImage PathItemStyle::GridIcon(const QModelIndex& sourceIndex, int side) const
{
    if (m_files->isDir(sourceIndex))
    {
        return m_icons[Folder];
    }
    const QString suffix = m_files->fileInfo(sourceIndex).suffix().toLower();
    if (suffix == QLatin1String("hlsl") || suffix == QLatin1String("hlsli") ||
        suffix == QLatin1String("glsl"))
    {
        return m_icons[Hlsl];
    }
    if (IsTexture(suffix))
    {
        return m_thumbnails.Thumbnail(m_files->filePath(sourceIndex), side);
    }
    if (suffix == QLatin1String("fbx") || suffix == QLatin1String("gltf") || suffix == QLatin1String("glb"))
    {
        return m_icons[Model3D];
    }
    if (suffix == QLatin1String("zmat"))
    {
        return m_icons[MaterialIcon];
    }
    if (suffix == QLatin1String("zscene"))
    {
        return m_icons[Scene];
    }
    return m_icons[File];
}

QString PathItemStyle::ShownName(const QString& name, const QFontMetrics& metrics, int width)
{
    // Words wrap onto the lines below; a word wider than the item keeps its start and its end.
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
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
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // The whole name, which the item may show shortened.
    QToolTip::showText(event->globalPos(), m_files->fileName(m_filter->mapToSource(index)), view);
    return true;
}

QImage PathItemStyle::DragImage(const QModelIndex& index) const
{
    const QModelIndex sourceIndex = m_filter->mapToSource(index);
    const QString suffix = m_files->fileInfo(sourceIndex).suffix().toLower();
    if (!m_files->isDir(sourceIndex) && suffix == QLatin1String("obj"))
    {
        return m_icons[Model3D];
    }
    if (!m_files->isDir(sourceIndex) && suffix == QLatin1String("zscene"))
    {
        return m_icons[File];
    }
    return GridIcon(sourceIndex, kItemWidth);
}

void PathItemStyle::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    painter->save();
    const QRect item = option.rect;
    const QRect iconSquare(item.topLeft(), QSize(item.width(), item.width()));
    const QRect textArea(item.left(), iconSquare.bottom() + 1, item.width(), item.height() - item.width());
    QColor textColour = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected)
    {
        painter->fillRect(item, QColor(QStringLiteral("#1133ee")));
        textColour = Qt::white;
    }
    else if (option.state & QStyle::State_MouseOver)
    {
        painter->fillRect(item, QColor(QStringLiteral("#3366bb")));
    }
    const QModelIndex sourceIndex = m_filter->mapToSource(index);
    painter->setPen(textColour);
    painter->drawText(
        textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
        ShownName(EditableName(m_files->fileInfo(sourceIndex)), painter->fontMetrics(), textArea.width()));
    const QImage icon = GridIcon(sourceIndex, iconSquare.width());
    if (!icon.isNull())
    {
        // Thumbnails keep their aspect ratio inside the square.
        const QSize drawn = icon.size().scaled(iconSquare.size(), Qt::KeepAspectRatio);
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
    line->setText(EditableName(m_files->fileInfo(m_filter->mapToSource(index))));
    line->selectAll();
}

void PathItemStyle::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const QFileInfo entry = m_files->fileInfo(m_filter->mapToSource(index));
    const QString name = static_cast<QLineEdit*>(editor)->text().trimmed();
    if (name == EditableName(entry))
    {
        return;
    }
    const QString refusal = RenameRefusal(name, entry);
    if (!refusal.isEmpty())
    {
        ZelvarEngine::Logger::LogError(QStringLiteral("Cannot rename %1 to \"%2\": %3")
                                           .arg(entry.absoluteFilePath(), name, refusal)
                                           .toStdString());
        return;
    }
    Core::AssetRegistry_RenamePath(*m_registry, entry.absoluteFilePath().toStdString(), name.toStdString());
}

void PathItemStyle::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const
{
    const QRect item = option.rect;
    editor->setGeometry(item.left(), item.top() + item.width(), item.width(), editor->sizeHint().height());
}
}  // namespace ZelvarEditor::GUI::QT
