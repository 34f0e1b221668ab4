// Choosing the folder a creation dialog writes its new asset into: a tree of the project's Assets
// folder and the folders inside it (nothing else can be chosen), and the check that keeps new assets
// inside the Assets folder once links are resolved.
#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>

class QFileSystemModel;
class QSortFilterProxyModel;
class QTreeView;

namespace ZelvarEditor::GUI::QT
{
class AssetFolderDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows `assets` and its folders with `start` chosen (the Assets folder when `start` is not
    // inside it).
    AssetFolderDialog(const std::filesystem::path& assets, const std::filesystem::path& start,
                      QWidget* parent = nullptr);

    // Chooses `folder` in the tree when it is the Assets folder or inside it.
    void Choose(const std::filesystem::path& folder);
    std::filesystem::path ChosenFolder() const;

private:
    QString m_assets;
    QFileSystemModel* m_files;
    QSortFilterProxyModel* m_folders;
    QTreeView* m_tree;
};

// Asks for a folder inside `assets`, starting at `start`; nothing when cancelled.
std::optional<std::filesystem::path> AskForFolder(QWidget* parent, const std::filesystem::path& assets,
                                                  const std::filesystem::path& start);
// `start` when it is `assets` or lies inside it, else `assets`: where a creation dialog begins.
std::filesystem::path StartFolder(const std::filesystem::path& start, const std::filesystem::path& assets);
}  // namespace ZelvarEditor::GUI::QT
