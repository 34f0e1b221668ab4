/*
 * Removes rows whose path ends in ".json" and marks the rest as editable, leaving the source model
 * as it is.
 */
#include "PathFilter.h"

#include <QFileSystemModel>

namespace ZelvarEditor::GUI::QT
{
PathFilter::PathFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

Qt::ItemFlags PathFilter::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsEditable : flags;
}

bool PathFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    // Only the name counts, so a folder named "old.json" is hidden as well, along with its
    // contents.
    return !path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}
}  // namespace ZelvarEditor::GUI::QT
