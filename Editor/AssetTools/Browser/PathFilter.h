// Hides the asset metadata files (names ending in ".json", in any case) from the browser's grid.
#pragma once

#include <QSortFilterProxyModel>

namespace ZelvarEditor::GUI::QT
{
class PathFilter : public QSortFilterProxyModel
{
public:
    explicit PathFilter(QObject* parent = nullptr);

    // Entries are editable although the file-system model below is read-only: the browser's
    // delegate renames them through the asset registry.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
}  // namespace ZelvarEditor::GUI::QT
