/*
 * Walks the folder tree in one go on the calling thread, keeps the entries that pass the name and
 * kind tests, and rebuilds the model from the sorted paths. Search returns only when the walk is
 * done, so a large tree holds up its caller.
 */
#include "AssetSearchResults.h"

#include <QDirIterator>
#include <QFileSystemModel>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
bool Matches(const QFileInfo& entry, const AssetQuery& query)
{
    if (entry.fileName().endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
    {
        return false;
    }
    // A folder has no kind, so choosing one leaves folders out, even one named "old.png".
    if (query.kind && (entry.isDir() || KindOfSuffix(entry.suffix()) != *query.kind))
    {
        return false;
    }
    // An empty text is contained in every name, so a query with only a kind passes here.
    return entry.fileName().contains(query.text.trimmed(), Qt::CaseInsensitive);
}
}  // namespace

AssetSearchResults::AssetSearchResults(QObject* parent) : QStandardItemModel(parent) {}

void AssetSearchResults::Search(const QString& folder, const AssetQuery& query)
{
    QStringList found;
    // Links are listed but not followed: the search stays inside the folder.
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext())
    {
        entries.next();
        if (Matches(entries.fileInfo(), query))
        {
            found << entries.filePath();
        }
    }
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    clear();
    for (const QString& path : found)
    {
        auto* item = new QStandardItem(QFileInfo(path).fileName());
        // Code that reads a path through this role works on these items and on the grid's alike.
        item->setData(path, QFileSystemModel::FilePathRole);
        item->setEditable(false);
        appendRow(item);
    }
}
}  // namespace ZelvarEditor::GUI::QT
