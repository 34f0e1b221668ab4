// Paints a log entry: a dark row with the level's picture and the message wrapped at any character.
#pragma once

#include <QImage>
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

private:
    const QImage* PictureForLevel(int level) const;

    QImage m_logPicture;
    QImage m_warningPicture;
    QImage m_errorPicture;
};
}  // namespace ZelvarEditor::GUI::QT
