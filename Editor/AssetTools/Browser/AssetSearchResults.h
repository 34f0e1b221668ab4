// The asset browser's search results: the files and folders in a folder and below it whose names
// hold a text and whose kind is the one asked for, as one flat list. Metadata files are never
// listed. Each item gives its absolute path in QFileSystemModel::FilePathRole, like the grid's.
#pragma once

#include "AssetKind.h"

#include <QStandardItemModel>

#include <optional>

namespace ZelvarEditor::GUI::QT
{
struct AssetQuery
{
    QString text;                   // part of the name, in any case; empty for every name
    std::optional<AssetKind> kind;  // files of this kind only; nothing for every file and folder

    bool IsEmpty() const { return text.trimmed().isEmpty() && !kind; }
};

class AssetSearchResults : public QStandardItemModel
{
public:
    explicit AssetSearchResults(QObject* parent = nullptr);

    // Lists what `query` finds in `folder` and below, ordered by path.
    void Search(const QString& folder, const AssetQuery& query);
};
}  // namespace ZelvarEditor::GUI::QT
