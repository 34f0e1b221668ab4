// Paints a log entry: a dark row with the level's picture and the message wrapped at word
// boundaries (a word longer than a line, such as a path, wraps where the line ends).
#pragma once

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QStyledItemDelegate>

namespace ZelvarEditor::GUI::QT
{
class LogItemStyle : public QStyledItemDelegate
{
public:
    explicit LogItemStyle(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The lines `message` is shown in at `width` pixels with `font`.
    static QStringList WrappedLines(const QString& message, const QFont& font, int width);

private:
    const QImage* PictureForLevel(int level) const;

    QImage m_logPicture;
    QImage m_warningPicture;
    QImage m_errorPicture;
};
}  // namespace ZelvarEditor::GUI::QT
