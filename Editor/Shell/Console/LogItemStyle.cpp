#include "LogItemStyle.h"

#include "EditorLook.h"
#include "LogModel.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int kPictureMargin = 8;
constexpr int kPictureSize = 20;
constexpr int kTextLeft = 35;
constexpr int kTextWidthReserve = 36;
constexpr int kMinimumRowHeight = 28;
constexpr int kTextPadding = 8;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

// The width a row gets: the view's visible width when known, so wrapped text is never cut.
int RowWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
    {
        return view->viewport()->width();
    }
    return option.rect.width();
}
}  // namespace

LogItemStyle::LogItemStyle(QObject* parent) : QStyledItemDelegate(parent)
{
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
            return nullptr;
    }
}

void LogItemStyle::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const QRect& row = option.rect;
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
    painter->setFont(option.font);
    painter->drawText(textRect, kTextFlags, index.data(LogModel::MessageRole).toString());
    painter->restore();
}

QSize LogItemStyle::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = RowWidth(option);
    const QRect bounds = QFontMetrics(option.font)
                             .boundingRect(QRect(0, 0, width - kTextWidthReserve, 10000), kTextFlags,
                                           index.data(LogModel::MessageRole).toString());
    return {width, std::max(kMinimumRowHeight, bounds.height() + kTextPadding)};
}
}  // namespace ZelvarEditor::GUI::QT
