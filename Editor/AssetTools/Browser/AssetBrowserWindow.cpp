/*
 * Shows one folder of the project's files as an icon grid, with breadcrumbs, search, import,
 * rename and delete around it. A read-only file model feeds a filter proxy, which feeds the grid,
 * so indexes are mapped between the two while paths come from the model's path role. ShowFolder
 * moves the grid, the address bar and the search together. Changes go out through the registry or
 * the import queue and come back as model signals; a path waiting in m_movedPath is highlighted
 * when its row appears. Highlighted items are published to the selection manager, which also
 * drives the grid.
 */
#include "AssetBrowserWindow.h"

#include "AddressBarButton.h"
#include "AssetDrops.h"
#include "AssetSearch.h"
#include "ButtonShortcut.h"
#include "GridDragAndDrop.h"
#include "ImportQueue.h"
#include "PathFilter.h"
#include "PathItemStyle.h"
#include "ui_AssetBrowserWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/SelectionManager.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include <array>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

namespace ZelvarEditor::GUI::QT
{
namespace
{
std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Goes through UTF-16, so characters outside the system's narrow encoding survive the conversion
// on every platform.
std::filesystem::path StdPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}
}  // namespace

AssetBrowserWindow::AssetBrowserWindow(const QString& rootPath, const QString& startPath,
                                       SceneReplaceCheck sceneReplaceCheck, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::AssetBrowserWindowClass>()),
      m_files(new QFileSystemModel(this)),
      m_filter(new PathFilter(this)),
      m_rootPath(QDir::cleanPath(rootPath)),
      m_registry(Core::GetAssetManager()),
      m_sceneReplaceCheck(std::move(sceneReplaceCheck)),
      m_imports(new ImportQueue(m_registry, this)),
      m_drops(std::make_unique<AssetDrops>(m_registry, m_rootPath, m_imports))
{
    m_ui->setupUi(this);
    // The grid changes files only through the asset registry, never by the model's own drops.
    m_files->setReadOnly(true);
    m_files->setRootPath(m_rootPath);
    m_filter->setSourceModel(m_files);
    QListView* view = m_ui->contentListView;
    view->setModel(m_filter);
    // The view knows only the proxy's indexes, so an index of the file model has to be mapped
    // before it is used as the root.
    view->setRootIndex(m_filter->mapFromSource(m_files->index(m_rootPath)));
    m_itemStyle = new PathItemStyle(m_registry, this);
    m_search = new AssetSearch(*m_ui->filterField, *m_ui->kindBox, *view, *m_ui->searchResultsView, this);
    for (QListView* grid : {view, m_ui->searchResultsView})
    {
        grid->setItemDelegate(m_itemStyle);
        grid->setViewMode(QListView::IconMode);
        grid->setResizeMode(QListView::Adjust);
        grid->setMouseTracking(true);
        grid->viewport()->setAttribute(Qt::WA_Hover);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(grid, &QListView::doubleClicked, this, &AssetBrowserWindow::Open);
        // Only a highlighted item is published: when files go, the current item moves to a
        // neighbour that nobody chose.
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, grid](const QModelIndex& current) { Select(*grid, current); });
        connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, grid] { Select(*grid, grid->currentIndex()); });
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    AddGridKeys();
    new GridDragAndDrop(view, m_filter, m_files, m_itemStyle, m_drops.get());

    m_ui->horizontalLayout_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui->horizontalLayout_2->addStretch(1);
    m_ui->addressPanel->setStyleSheet(
        m_ui->addressPanel->styleSheet() +
        QStringLiteral("#addressPanel{background-color: #2b2b2b; border: 1px solid #444; border-radius: 4px; "
                       "padding: 2px;}"));
    // Needs m_search and m_drops in place: ShowFolder hands the folder to the search, and the
    // address buttons it builds take the drop handler.
    ShowFolder(startPath);

    connect(view, &QListView::customContextMenuRequested, this, &AssetBrowserWindow::ShowContextMenu);
    connect(m_ui->newFolderButton, &QPushButton::clicked, this, &AssetBrowserWindow::NewFolder);
    connect(m_ui->importButton, &QPushButton::clicked, this, &AssetBrowserWindow::Import);
    AddButtonShortcut(*m_ui->newFolderButton, *this, QStringLiteral("Create a folder in the shown folder"),
                      QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    AddButtonShortcut(*m_ui->importButton, *this,
                      QStringLiteral("Copy a file from outside into the shown folder"),
                      QKeySequence(QStringLiteral("Ctrl+I")));
    // While an import runs the window handles events, but no other file operation may start.
    const auto enableFileOperations = [this](bool enabled)
    {
        for (QWidget* widget :
             {static_cast<QWidget*>(m_ui->contentListView), m_ui->addressPanel, m_ui->buttonPanel})
        {
            widget->setEnabled(enabled);
        }
    };
    // The two signals work as a pair: whatever Started disables stays disabled until Finished
    // arrives.
    connect(m_imports, &ImportQueue::Started, this, [enableFileOperations] { enableFileOperations(false); });
    connect(m_imports, &ImportQueue::Finished, this,
            [this, enableFileOperations]
            {
                enableFileOperations(true);
                m_search->Refresh();
            });

    // Thumbnails are cached: forget them whenever files appear, change, move or go.
    const auto clearThumbnails = [this] { m_itemStyle->ClearThumbnails(); };
    connect(m_files, &QFileSystemModel::directoryLoaded, this, clearThumbnails);
    connect(m_files, &QFileSystemModel::fileRenamed, this, clearThumbnails);
    connect(m_files, &QFileSystemModel::rowsInserted, this, clearThumbnails);
    connect(m_files, &QFileSystemModel::rowsRemoved, this, clearThumbnails);
    connect(m_files, &QFileSystemModel::dataChanged, this, clearThumbnails);
    connect(m_itemStyle->Rendered(), &RenderedThumbnails::ThumbnailChanged, this,
            [this](const QString& path)
            {
                // Repaints just the one item whose picture arrived, found by mapping its path
                // through the model to the proxy.
                m_ui->contentListView->update(m_filter->mapFromSource(m_files->index(path)));
                // The search results list few items: they are painted again whole.
                m_ui->searchResultsView->viewport()->update();
            });
    // Search results follow the files.
    for (const auto changed : {&QFileSystemModel::rowsInserted, &QFileSystemModel::rowsRemoved})
    {
        connect(m_files, changed, m_search, &AssetSearch::Refresh);
    }
    connect(m_files, &QFileSystemModel::fileRenamed, m_search, &AssetSearch::Refresh);
    // A renamed item stays highlighted under its new name once the grid lists it.
    connect(m_files, &QFileSystemModel::rowsInserted, this, &AssetBrowserWindow::HighlightMoved);
    // The model reads folders in the background, so a new name may reach it well after the move.
    // HighlightMoved is therefore tried on both signals and does nothing while no path is waiting.
    connect(m_files, &QFileSystemModel::fileRenamed, this, &AssetBrowserWindow::HighlightMoved);
    FollowSelection();
    if (m_registry)
    {
        m_pathMovedCallbackId = m_registry->RegisterPathMovedCallback(
            [this](const std::filesystem::path& from, const std::filesystem::path& to)
            {
                m_itemStyle->ClearThumbnails();
                m_ui->contentListView->viewport()->update();
                m_search->Refresh();
                // Remembered for FollowSelection, whose queued check uses it to tell a move's own
                // selection change from an asset chosen elsewhere.
                m_lastMoveTarget = QDir::cleanPath(QString::fromStdString(to.string()));
                // A move replaces any wait for a new folder's row, so the highlight that follows
                // must not open the name editor.
                m_renameWhenShown = false;
                const QModelIndex current = m_ui->contentListView->currentIndex();
                // The highlight follows only when the grid's current item is what moved; moves of
                // other entries leave it alone.
                if (current.isValid() && std::filesystem::path(Utf8(FilePath(current))) == from)
                {
                    m_movedPath = QString::fromStdString(to.string());
                    HighlightMoved();
                }
            });
    }
}

void AssetBrowserWindow::FollowSelection()
{
    const auto selection = Core::GetSelectionManager();
    if (!selection)
    {
        return;
    }
    // An asset chosen elsewhere (a console message) is shown here, unless it is the item already
    // chosen in the grid or the search results, or where a move just took it (the inspector follows
    // a moved asset; the grid stays in its folder). Checked once the move's callbacks have all run.
    m_selectionSubscription = {
        selection,
        selection->RegisterSelectionChangedCallback(
            [this](const std::string& selected)
            {
                const QString path = QDir::cleanPath(QString::fromUtf8(selected.c_str()));
                const QListView* shown =
                    m_ui->searchResultsView->isVisible() ? m_ui->searchResultsView : m_ui->contentListView;
                // The slash keeps out a sibling such as Assets2 beside Assets, and also the root
                // folder itself. The second test stops the loop that would arise when Select
                // publishes the item the grid already shows.
                if (!path.startsWith(m_rootPath + QLatin1Char('/')) ||
                    QDir::cleanPath(FilePath(shown->currentIndex())) == path)
                {
                    return;
                }
                QMetaObject::invokeMethod(
                    this,
                    [this, path]
                    {
                        // The exchange empties the target whether or not it matches, so one move
                        // can hold back at most one selection. A later choice of the same path is
                        // then shown as usual.
                        const bool moved = std::exchange(m_lastMoveTarget, QString()) == path;
                        // The check runs later, from the event loop, and the file may be gone by
                        // then.
                        if (!moved && QFileInfo::exists(path))
                        {
                            ShowFile(path);
                        }
                    },
                    Qt::QueuedConnection);
            }),
        &Core::SelectionManager::UnregisterSelectionChangedCallback};
}

AssetBrowserWindow::~AssetBrowserWindow()
{
    // The registered callback captures this window, so it has to be removed before the window's
    // members go.
    if (m_registry)
    {
        m_registry->UnregisterPathMovedCallback(m_pathMovedCallbackId);
    }
}

QString AssetBrowserWindow::CurrentFolder() const
{
    return FilePath(m_ui->contentListView->rootIndex());
}

QString AssetBrowserWindow::FilePath(const QModelIndex& index)
{
    return index.data(QFileSystemModel::FilePathRole).toString();
}

void AssetBrowserWindow::ShowFolder(const QString& folderPath)
{
    QListView* view = m_ui->contentListView;
    // Changing the root leaves the selection model as it was, so the old folder's highlighted
    // items are cleared separately.
    view->setRootIndex(m_filter->mapFromSource(m_files->index(QDir::cleanPath(folderPath))));
    view->clearSelection();
    UpdateAddressBar(folderPath);
    m_search->SetFolder(QDir::cleanPath(folderPath));
}

void AssetBrowserWindow::UpdateAddressBar(const QString& folderPath)
{
    QLayout* bar = m_ui->horizontalLayout;
    // takeAt hands over the layout item but not its widget, so both are disposed of here. The
    // widget goes through deleteLater because the call may come from the click of one of these
    // very buttons, which must outlive its own signal.
    while (QLayoutItem* item = bar->takeAt(0))
    {
        if (QWidget* widget = item->widget())
        {
            widget->deleteLater();
        }
        delete item;
    }
    const QString base = QFileInfo(m_rootPath).path();
    // For a root of /p/Assets and the folder /p/Assets/Art, the base is /p and the segments are
    // "Assets" and "Art". The buttons then stand for /p/Assets and /p/Assets/Art, with one arrow
    // between them.
    const QStringList segments =
        QDir(base).relativeFilePath(QDir::cleanPath(folderPath)).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString running = base;
    for (const QString& segment : segments)
    {
        if (running != base)
        {
            auto* arrow = new QLabel(QStringLiteral("→"), m_ui->addressPanel);
            bar->addWidget(arrow);
            bar->setAlignment(arrow, Qt::AlignLeft | Qt::AlignVCenter);
        }
        running += QLatin1Char('/') + segment;
        auto* button = new AddressBarButton(running, m_drops.get(), m_ui->addressPanel);
        button->setText(segment);
        bar->addWidget(button);
        bar->setAlignment(button, Qt::AlignLeft | Qt::AlignVCenter);
        // The path is captured by value, since running grows with each turn of the loop.
        connect(button, &QToolButton::clicked, this, [this, path = running] { ShowFolder(path); });
    }
    m_ui->horizontalLayout->addStretch(1);
}

void AssetBrowserWindow::Select(const QListView& grid, const QModelIndex& index)
{
    const auto selection = Core::GetSelectionManager();
    // Dropping items that are current but not highlighted matters after a deletion or a cleared
    // selection, when the view may still have a current index.
    if (!index.isValid() || !selection || !grid.selectionModel()->isSelected(index))
    {
        return;
    }
    const std::string path = Utf8(FilePath(index));
    // Both the current and the selection signal can fire for one click; the comparison keeps the
    // second from publishing the same path again.
    if (selection->GetSelectedObject() != path)
    {
        selection->SetSelectedObject(path);
    }
}

void AssetBrowserWindow::HighlightMoved()
{
    if (m_movedPath.isEmpty())
    {
        return;
    }
    const QModelIndex source = m_files->index(m_movedPath);
    // The model does not know the path yet. m_movedPath is kept, so the next inserted or renamed
    // row tries again.
    if (!source.isValid())
    {
        return;
    }
    QListView* view = m_ui->contentListView;
    const QModelIndex index = m_filter->mapFromSource(source);
    // Moved into another folder: the shown folder no longer holds it.
    if (index.isValid() && index.parent() == view->rootIndex())
    {
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(index);
        if (m_renameWhenShown)
        {
            // Opens the name editor on a folder that NewFolder has just made, so it can be named
            // at once.
            view->edit(index);
        }
    }
    // Reached also when the entry lies outside the shown folder: the wait ends either way, so a
    // later signal cannot move the highlight unexpectedly.
    m_movedPath.clear();
    m_renameWhenShown = false;
}

void AssetBrowserWindow::Open(const QModelIndex& index)
{
    const QFileInfo entry(FilePath(index));
    if (entry.isDir())
    {
        // A folder found by a search is shown whole.
        m_search->Clear();
        ShowFolder(entry.absoluteFilePath());
        return;
    }
    // Lowercasing lets "Level.ZSCENE" open as a scene too.
    if (entry.suffix().toLower() != QLatin1String("zscene"))
    {
        // The desktop's own application for the file; no command line is built from the path.
        QDesktopServices::openUrl(QUrl::fromLocalFile(entry.absoluteFilePath()));
        return;
    }
    const auto scenes = Core::GetSceneManager();
    // The check gets the chance to stop the load before the open scene is replaced; without a
    // check the load goes ahead.
    if (!scenes || (m_sceneReplaceCheck && !m_sceneReplaceCheck(this)))
    {
        return;
    }
    const std::filesystem::path project = std::filesystem::weakly_canonical(Core::GetProjectPath());
    const std::filesystem::path scene = std::filesystem::weakly_canonical(StdPath(entry.absoluteFilePath()));
    // Both paths are resolved first, so links cannot spoil the relative form: project /p and scene
    // /p/Assets/A.zscene give "Assets/A.zscene".
    scenes->LoadScene(scene.lexically_relative(project).string());
}

void AssetBrowserWindow::NewFolder()
{
    const QString folder = CurrentFolder();
    // Builds a new QDir for each call, so the second listing is read from disk and not taken from
    // the first.
    const auto folders = [&folder] { return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    const QStringList before = folders();
    if (!m_registry || !m_registry->CreateFolder(Utf8(folder)))
    {
        return;
    }
    // The registry chose the name: the one folder that was not there before.
    for (const QString& name : folders())
    {
        if (!before.contains(name))
        {
            // Set before ShowFile, because HighlightMoved may run inside that call and reads the
            // flag there. If the row is not listed yet, the flag waits together with m_movedPath.
            m_renameWhenShown = true;
            ShowFile(folder + QLatin1Char('/') + name);
            return;
        }
    }
}

void AssetBrowserWindow::ShowFile(const QString& path)
{
    m_search->Clear();
    // The folder is shown first, since HighlightMoved accepts only an entry whose parent is the
    // grid's root index. Setting the path before that would let it be dropped against the old
    // folder.
    ShowFolder(QFileInfo(path).absolutePath());
    m_movedPath = QDir::cleanPath(path);
    HighlightMoved();
}

void AssetBrowserWindow::Import()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Import Asset"), m_rootPath);
    // The dialog returns an empty name when cancelled.
    if (!file.isEmpty())
    {
        m_imports->Add({file}, CurrentFolder());
    }
}

void AssetBrowserWindow::Rename()
{
    QListView* view = m_ui->contentListView;
    if (view->currentIndex().isValid())
    {
        // The grid has NoEditTriggers, so clicks and keys never start an edit by themselves; this
        // direct call still does.
        view->edit(view->currentIndex());
    }
}

void AssetBrowserWindow::DeleteSelection()
{
    QListView* view = m_ui->contentListView;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !m_registry)
    {
        return;
    }
    const QString question =
        m_files->isDir(m_filter->mapToSource(selected.first()))
            ? QStringLiteral("Are you sure you want to delete the selected folder and all its contents?")
            : QStringLiteral("Are you sure you want to delete the selected file?");
    // Anything but Yes, including closing the box, leaves the files alone.
    if (QMessageBox::question(this, QStringLiteral("Confirm Delete"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
    {
        return;
    }
    // The paths are taken first: each deletion changes the model under the selection.
    QStringList paths;
    for (const QModelIndex& index : selected)
    {
        paths << FilePath(index);
    }
    for (const QString& path : paths)
    {
        Core::AssetRegistry_DeletePath(*m_registry, Utf8(path));
    }
    view->clearSelection();
    // Clearing the grid publishes nothing, because Select ignores items that are not highlighted,
    // so the selection manager has to be told directly.
    if (const auto selection = Core::GetSelectionManager())
    {
        selection->SetSelectedObject("");
    }
}

void AssetBrowserWindow::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("New Folder"), this, &AssetBrowserWindow::NewFolder);
    menu.addAction(QStringLiteral("Import"), this, &AssetBrowserWindow::Import);
    // The grid's own Rename and Delete, so the menu shows their keys.
    const bool onItem = m_ui->contentListView->indexAt(position).isValid();
    std::vector<QAction*> itemActions;
    for (const char* name : {"renameAssetAction", "deleteAssetAction"})
    {
        // Finds the actions by the object names that AddGridKeys gives them as children of the
        // grid, so the names must match in both places.
        if (auto* action = m_ui->contentListView->findChild<QAction*>(QString::fromLatin1(name)))
        {
            // Off an item, as on empty space, both entries are greyed out while the menu is open.
            action->setEnabled(onItem);
            menu.addAction(action);
            itemActions.push_back(action);
        }
    }
    menu.exec(m_ui->contentListView->viewport()->mapToGlobal(position));
    // These are the same action objects that carry the keys. Left disabled after a menu on empty
    // space, they would make F2 and Delete stop working.
    for (QAction* action : itemActions)
    {
        action->setEnabled(true);
    }
}

void AssetBrowserWindow::AddGridKeys()
{
    QListView* view = m_ui->contentListView;
    const std::array<std::tuple<const char*, QString, QString, QKeySequence, void (AssetBrowserWindow::*)()>,
                     2>
        keys{{
            {"renameAssetAction", QStringLiteral("Rename"),
             QStringLiteral("Rename the chosen file or folder in place"), QKeySequence(Qt::Key_F2),
             &AssetBrowserWindow::Rename},
            {"deleteAssetAction", QStringLiteral("Delete"),
             QStringLiteral("Delete the chosen files and folders"), QKeySequence(Qt::Key_Delete),
             &AssetBrowserWindow::DeleteSelection},
        }};
    for (const auto& [objectName, text, description, shortcut, operation] : keys)
    {
        // The keys act while the grid has the focus; the hierarchy and the scene view have keys of
        // their own.
        auto* action = new QAction(text, view);
        action->setObjectName(QString::fromLatin1(objectName));
        action->setToolTip(description);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, operation);
        // Being a child of the view is not enough for a shortcut: the action must also be added to
        // the widget whose focus it depends on.
        view->addAction(action);
    }
}
}  // namespace ZelvarEditor::GUI::QT
