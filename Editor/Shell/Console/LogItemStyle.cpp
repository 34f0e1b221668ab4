/*
 * Measures and paints the rows of the console list. The view asks sizeHint for a row's height and
 * paint then draws into it, both wrapping the message through LayOutMessage. They must use the
 * same font and text width, or more lines could be painted than the height was measured for. The
 * pictures are loaded once, in the constructor, and reused for each row.
 */
#include "LogItemStyle.h"

#include "EditorLook.h"
#include "LogModel.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int kPictureMargin = 8;
constexpr int kPictureSize = 20;
constexpr int kTextLeft = 35;
// Covers the 35 pixels left of the text and one to its right: a row 400 wide gives the text 364
// pixels.
constexpr int kTextWidthReserve = 36;
// Just holds the picture: 8 pixels of margin above it and 20 of its own height.
constexpr int kMinimumRowHeight = 28;
constexpr int kTextPadding = 8;

// The width a row gets: the view's visible width when known, so wrapped text is never cut.
int RowWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
    {
        return view->viewport()->width();
    }
    return option.rect.width();
}
// Lays `message` out in lines of `width` pixels, breaking at word boundaries where a line has one,
// and returns the height of the lines.
qreal LayOutMessage(QTextLayout& layout, int width)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        // A view narrower than the reserve gives a negative width, such as 30 - 36 = -6; it is
        // raised to 1 so that the layout can still form lines.
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}
}  // namespace

// Runs the layout that paint and sizeHint use and cuts the message at the positions where its
// lines start.
QStringList LogItemStyle::WrappedLines(const QString& message, const QFont& font, int width)
{
    QTextLayout layout(message, font);
    LayOutMessage(layout, width);
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i)
    {
        const QTextLine line = layout.lineAt(i);
        lines << message.mid(line.textStart(), line.textLength());
    }
    return lines;
}

LogItemStyle::LogItemStyle(QObject* parent) : QStyledItemDelegate(parent)
{
    // The pictures are read from resource paths, so the resources have to be initialized first.
    InitializeEditorResources();
    m_logPicture = QImage(QStringLiteral(":/ZelvarEditorWindow/log.png"));
    m_warningPicture = QImage(QStringLiteral(":/ZelvarEditorWindow/warning.png"));
    m_errorPicture = QImage(QStringLiteral(":/ZelvarEditorWindow/error.png"));
}

const QImage* LogItemStyle::PictureForLevel(int level) const
{
    switch (level)
    {
        case ZelvarEngine::LogLevelLog:
            return &m_logPicture;
        case ZelvarEngine::LogLevelWarning:
            return &m_warningPicture;
        case ZelvarEngine::LogLevelError:
            return &m_errorPicture;
        default:
            // An entry of any other level is painted without a picture.
            return nullptr;
    }
}

void LogItemStyle::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const QRect& row = option.rect;
    // Pen, clip and render hint are changed below; the view uses the same painter for other rows,
    // so restore has to undo them.
    painter->save();
    painter->fillRect(row, QColor(0x11, 0x11, 0x11));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    if (const QImage* picture = PictureForLevel(index.data(LogModel::LevelRole).toInt()))
    {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(
            QRect(row.left() + kPictureMargin, row.top() + kPictureMargin, kPictureSize, kPictureSize),
            *picture);
    }

    const QRect textRect(row.left() + kTextLeft, row.top(), row.width() - kTextWidthReserve, row.height());
    painter->setPen(option.palette.color(QPalette::Text));
    // Passing the painter's device makes the layout use the font metrics of the surface it is
    // drawn on.
    QTextLayout layout(index.data(LogModel::MessageRole).toString(), option.font, painter->device());
    LayOutMessage(layout, textRect.width());
    // Keeps the text inside its own row if the row is lower than the text.
    painter->setClipRect(textRect);
    layout.draw(painter, textRect.topLeft());
    painter->restore();
}

QSize LogItemStyle::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = RowWidth(option);
    QTextLayout layout(index.data(LogModel::MessageRole).toString(), option.font);
    // Rounded up, so that a fraction of a pixel does not cut the last line.
    const int textHeight = static_cast<int>(std::ceil(LayOutMessage(layout, width - kTextWidthReserve)));
    // A text 45.2 pixels high gives 46 + 8 = 54; one of 15 gives 23, which is raised to 28.
    return {width, std::max(kMinimumRowHeight, textHeight + kTextPadding)};
}
}  // namespace ZelvarEditor::GUI::QT
