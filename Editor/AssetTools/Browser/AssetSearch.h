// The filter box over the asset browser's grid: while it holds a name or a kind, the grid gives way
// to the results of searching the shown folder and everything below it; emptied, the folder's grid
// comes back.
#pragma once

#include "AssetSearchResults.h"

#include <QObject>
#include <QTimer>

class QComboBox;
class QLineEdit;
class QListView;

namespace ZelvarEditor::GUI::QT
{
class AssetSearch : public QObject
{
    Q_OBJECT

public:
    // Fills `kindBox` with the kinds and shows `results` (given the results model) instead of `grid`
    // while searching.
    AssetSearch(QLineEdit& field, QComboBox& kindBox, QListView& grid, QListView& results,
                QObject* parent = nullptr);

    bool IsSearching() const { return !Query().IsEmpty(); }
    AssetQuery Query() const;
    // Searches `folder` and below from now on.
    void SetFolder(const QString& folder);
    // Searches again shortly (files appeared, moved or went), once for a burst of calls.
    void Refresh();
    // Empties the field and the kind, which shows the folder's grid again.
    void Clear();

private:
    void Run();

    QLineEdit& m_field;
    QComboBox& m_kindBox;
    QListView& m_grid;
    QListView& m_resultsView;
    AssetSearchResults* m_results;
    QString m_folder;
    QTimer m_delay;
};
}  // namespace ZelvarEditor::GUI::QT
