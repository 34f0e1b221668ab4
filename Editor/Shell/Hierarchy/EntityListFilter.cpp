/*
 * Keeps the hidden state of a list's rows in line with the text of a filter field. New text or a
 * model reset checks all rows, while inserted or changed rows are checked alone. The list must
 * have its model before the filter is made, because the signals are connected to that model once.
 */
#include "EntityListFilter.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QListView>

namespace ZelvarEditor::GUI::QT
{
EntityListFilter::EntityListFilter(QLineEdit& field, QListView& list)
    : QObject(&field), m_field(field), m_list(list)
{
    connect(&field, &QLineEdit::textChanged, this, &EntityListFilter::Apply);
    QAbstractItemModel* model = list.model();
    connect(model, &QAbstractItemModel::modelReset, this, &EntityListFilter::Apply);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { ApplyToRows(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight)
            { ApplyToRows(topLeft.row(), bottomRight.row()); });
}

void EntityListFilter::Apply()
{
    // An empty model gives a last row of -1, so the loop does not run.
    ApplyToRows(0, m_list.model()->rowCount() - 1);
}

void EntityListFilter::ApplyToRows(int first, int last)
{
    const QString text = m_field.text().trimmed();
    const QAbstractItemModel* model = m_list.model();
    for (int row = first; row <= last; ++row)
    {
        const bool shown =
            text.isEmpty() || model->index(row, 0).data().toString().contains(text, Qt::CaseInsensitive);
        // Hidden equal to shown means the row is in the wrong state; rows already right are left
        // untouched.
        if (m_list.isRowHidden(row) == shown)
        {
            m_list.setRowHidden(row, !shown);
        }
    }
}
}  // namespace ZelvarEditor::GUI::QT
