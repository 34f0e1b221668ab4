/*
 * Draws list rows as a plain fill with text and supplies the line edit used to rename a row. An
 * edit starts with createEditor, is filled by setEditorData and ends in setModelData, which hands
 * the text to the model. The casts to QLineEdit rely on createEditor making nothing else.
 */
#include "GameEntityItemDelegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace ZelvarEditor::GUI::QT
{
void GameEntityItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    painter->save();
    // Selection is tested first, so a selected row under the pointer keeps the selection colour.
    if (item.state & QStyle::State_Selected)
    {
        painter->fillRect(item.rect, QColor(0x11, 0x33, 0xee));
    }
    else if (item.state & QStyle::State_MouseOver)
    {
        painter->fillRect(item.rect, QColor(0x33, 0x66, 0xbb));
    }
    // The style places the text, with the application's style standing in when the option carries
    // no widget.
    const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, item.text);
    painter->restore();
}

QWidget* GameEntityItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                              const QModelIndex& /*index*/) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

void GameEntityItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* lineEdit = static_cast<QLineEdit*>(editor);
    lineEdit->setText(index.data(Qt::EditRole).toString());
    // With the whole name selected, typing replaces it at once.
    lineEdit->selectAll();
}

void GameEntityItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                          const QModelIndex& index) const
{
    // The model decides whether to take the text; its answer is not used, so a refused name simply
    // leaves the old one.
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void GameEntityItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                  const QModelIndex& /*index*/) const
{
    editor->setGeometry(option.rect);
}
}  // namespace ZelvarEditor::GUI::QT
