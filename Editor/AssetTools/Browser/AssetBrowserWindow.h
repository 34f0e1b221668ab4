// The "Browser" panel: the project's Assets folder as a grid of icons under a breadcrumb address
// bar. It opens folders, scenes and other files, publishes the selected asset, and hands every
// file operation (new folder, import, rename, delete, move) to the asset registry.
#pragma once

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/CallbackSubscription.h>

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QFileSystemModel;
class QListView;

namespace Ui
{
class AssetBrowserWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class AssetDrops;
class AssetSearch;
class ImportQueue;
class PathFilter;
class PathItemStyle;

class AssetBrowserWindow : public QWidget
{
    Q_OBJECT

public:
    // Asked before a scene replaces the open one; false keeps the open scene (the user
    // cancelled, or saving its changes failed).
    using SceneReplaceCheck = std::function<bool(QWidget* parent)>;

    AssetBrowserWindow(const QString& rootPath, const QString& startPath,
                       SceneReplaceCheck sceneReplaceCheck = {}, QWidget* parent = nullptr);
    ~AssetBrowserWindow() override;

    // Rebuilds the address bar with one button per folder from the Assets folder down to `folderPath`.
    void UpdateAddressBar(const QString& folderPath);
    // The folder the grid shows.
    QString CurrentFolder() const;
    // Shows `folderPath` (inside the Assets folder) in the grid.
    void ShowFolder(const QString& folderPath);
    // Shows the folder holding `path` and highlights the file or folder there once the grid lists it.
    void ShowFile(const QString& path);
    // The imports of dropped files, run one file per turn of the event loop.
    ImportQueue* Imports() const { return m_imports; }

private:
    // F2 and Delete while the grid has the focus, as actions that the shortcut list shows.
    void AddGridKeys();
    // Opens the entry of the grid's or the search results' item at `index`.
    void Open(const QModelIndex& index);
    // Publishes the item at `index` of `grid` as the selection when it is highlighted and not
    // published yet.
    void Select(const QListView& grid, const QModelIndex& index);
    void NewFolder();
    void Import();
    void Rename();
    void DeleteSelection();
    void ShowContextMenu(const QPoint& position);
    // The absolute path of the entry at `index` of the grid's or the search results' model.
    static QString FilePath(const QModelIndex& index);
    // Shows the assets that other panels choose.
    void FollowSelection();
    // Highlights the item the user renamed, moved or made, at its path, once the model lists it
    // (and starts its rename after New Folder).
    void HighlightMoved();

    std::unique_ptr<Ui::AssetBrowserWindowClass> m_ui;
    QFileSystemModel* m_files;
    PathFilter* m_filter;
    PathItemStyle* m_itemStyle;
    AssetSearch* m_search = nullptr;
    QString m_rootPath;
    std::shared_ptr<Core::AssetRegistry> m_registry;
    SceneReplaceCheck m_sceneReplaceCheck;
    ImportQueue* m_imports;
    std::unique_ptr<AssetDrops> m_drops;
    uint64_t m_pathMovedCallbackId = 0;
    Core::CallbackSubscription m_selectionSubscription;
    QString m_movedPath;
    // Where the registry last moved a file or folder, until a selection of it was ignored.
    QString m_lastMoveTarget;
    bool m_renameWhenShown = false;
};
}  // namespace ZelvarEditor::GUI::QT
