/*
 * Assembles the editor's main window and routes its menu, run bar and panels to the code that does
 * the work. The constructor's order matters: the undo stack and actions come first, then the scene
 * subscriptions and the first refresh, then the panels, and last the window menu that mirrors
 * them. After that the window reacts to events: scene callbacks refresh the title, the recent
 * scenes and the render modes, and a finished game run becomes an undo step. The docks in m_docks
 * are shared by the layout, the window menu and the browser helpers, so these work only once
 * CreatePanels has run.
 */
#include "ZelvarEditorWindow.h"

#include "ui_ZelvarEditorWindow.h"

#include "AboutText.h"
#include "AssetBrowserWindow.h"
#include "AssetWatcher.h"
#include "ButtonShortcut.h"
#include "ConsoleLogWindow.h"
#include "CreateSceneWindow.h"
#include "DockLayout.h"
#include "EditorDockWidget.h"
#include "EditorLook.h"
#include "EditorPreferences.h"
#include "GameWindow.h"
#include "InspecterWindow.h"
#include "KeyboardShortcutsDialog.h"
#include "MaterialCreationWindow.h"
#include "MaterialInspectors.h"
#include "ModelInspectors.h"
#include "OpenSceneSaving.h"
#include "RunCommand.h"
#include "SceneEditorWindow.h"
#include "SceneFiles.h"
#include "SceneHierarchyWindow.h"
#include "SceneUndoStack.h"
#include "ShaderCreationWindow.h"
#include "ShaderInspectors.h"
#include "StatusMessages.h"
#include "TextureInspectors.h"

#include <ZelvarEditor/EngineApplication.h>

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <array>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
ZelvarEditorWindow::ZelvarEditorWindow(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::ZelvarEditorWindowClass>())
{
    InitializeEditorResources();
    m_ui->setupUi(this);
    // The title from the form is kept as the base, because RefreshTitle later overwrites the
    // window's own title.
    m_editorTitle = windowTitle();
    // Created before AddUndoActions and CreatePanels, which both hand it on.
    m_undoStack = new SceneUndoStack(this);
    m_statusMessages = new StatusMessages(*statusBar());
    // Also creates m_runAction and m_nextRenderModeAction, whose texts RefreshRenderModes reads,
    // so it has to come before the first refresh below.
    ConnectActions();
    AddUndoActions();

    const auto sceneManager = Core::GetSceneManager();
    // Loading another scene and changing a render setting can both alter which modes the scene
    // supports, so both lead to the same refresh.
    m_sceneLoadedSubscription = {
        sceneManager,
        sceneManager->RegisterSceneLoadedCallback([this](const auto& /*scene*/) { RefreshRenderModes(); }),
        &Core::EngineSceneManager::UnregisterSceneLoadedCallback};
    m_renderSettingSubscription = {sceneManager,
                                   sceneManager->RegisterRenderSettingChangedCallback(
                                       [this](const auto& /*scene*/) { RefreshRenderModes(); }),
                                   &Core::EngineSceneManager::UnregisterRenderSettingChangedCallback};
    m_sceneStatusSubscription = {sceneManager,
                                 sceneManager->RegisterSceneStatusChangedCallback(
                                     [this]
                                     {
                                         RefreshTitle();
                                         RememberOpenScene();
                                     }),
                                 &Core::EngineSceneManager::UnregisterSceneStatusChangedCallback};
    if (const auto unsavedAssets = Core::GetUnsavedAssets())
    {
        m_unsavedAssetsSubscription = {unsavedAssets,
                                       unsavedAssets->RegisterChangedCallback([this] { RefreshTitle(); }),
                                       &Core::UnsavedAssets::UnregisterChangedCallback};
    }
    // The callbacks report only what happens from now on, so the scene that is already open is
    // read once by hand.
    RefreshRenderModes();
    RememberOpenScene();
    CenterRunBar();

    // An inner main window hosts the panels so that they dock below the run bar.
    m_dockManager = CreateDockManager(m_ui->windowDocker);
    m_ui->verticalLayout_2->addWidget(m_dockManager);
    // Fills m_docks, which the default layout and the window menu use next.
    CreatePanels();
    ArrangeDefaultLayout(*m_dockManager, m_docks);
    // A saved layout is applied once the event loop runs, over the default one.
    QTimer::singleShot(0, this, &ZelvarEditorWindow::RestoreLayout);
    BindWindowMenu();
    WatchAssetChanges();
}

// The body runs before the base class deletes the child widgets, so the hierarchy can still be
// found here.
ZelvarEditorWindow::~ZelvarEditorWindow()
{
    // A name still being typed would be stored while the panels that follow it go away.
    if (auto* hierarchy = findChild<SceneHierarchyWindow*>())
    {
        hierarchy->DropRename();
    }
}

void ZelvarEditorWindow::ConnectActions()
{
    connect(m_ui->saveMenuItem, &QAction::triggered, this,
            [this]
            {
                // A save that did not go through returns false and leaves the last message
                // standing.
                if (SaveOpenScene(this))
                {
                    m_statusMessages->Show(QStringLiteral("Saved %1").arg(OpenSceneName()));
                }
            });
    connect(m_ui->saveAsMenuItem, &QAction::triggered, this,
            [this]
            {
                // BrowserFolder needs the asset browser, which does not exist yet when this is
                // connected; it is asked for only when the action is triggered.
                CreateSceneWindow dialog(this, CreateSceneWindow::Purpose::SaveAs, BrowserFolder());
                if (dialog.exec() == QDialog::Accepted)
                {
                    m_statusMessages->Show(QStringLiteral("Saved %1").arg(OpenSceneName()));
                    ShowInBrowser(dialog.CreatedFile());
                }
            });
    connect(m_ui->openSceneMenuItem, &QAction::triggered, this, [this] { ChooseSceneToOpen(this); });
    // Closing the window first gives unsaved changes their question; "Cancel" keeps the editor.
    connect(m_ui->closeMenuItem, &QAction::triggered, this,
            [this]
            {
                // close() returns false when closeEvent ignores the event, and then the
                // application keeps running.
                if (close())
                {
                    QCoreApplication::quit();
                }
            });
    connect(m_ui->createSceneMenuItem, &QAction::triggered, this,
            [this]
            {
                CreateSceneWindow dialog(this, CreateSceneWindow::Purpose::Create, BrowserFolder());
                if (dialog.exec() == QDialog::Accepted)
                {
                    ShowInBrowser(dialog.CreatedFile());
                }
            });
    connect(m_ui->createShaderMenuItem, &QAction::triggered, this,
            [this]
            {
                ShaderCreationWindow dialog(this, BrowserFolder());
                if (dialog.exec() == QDialog::Accepted)
                {
                    ShowInBrowser(dialog.CreatedFile());
                }
            });
    connect(m_ui->createMaterialMenuItem, &QAction::triggered, this,
            [this]
            {
                MaterialCreationWindow dialog(this, BrowserFolder());
                if (dialog.exec() == QDialog::Accepted)
                {
                    ShowInBrowser(dialog.CreatedFile());
                }
            });
    connect(m_ui->runButton, &QPushButton::clicked, this, &ZelvarEditorWindow::RunGame);
    // The button's own shortcut would click it only after its pressed look has shown.
    m_runAction = AddButtonShortcut(*m_ui->runButton, *this, QStringLiteral("Run the scene in a game window"),
                                    QKeySequence(QStringLiteral("Ctrl+P")));
    m_nextRenderModeAction = new QAction(QStringLiteral("Next Render Mode"), this);
    m_nextRenderModeAction->setToolTip(
        QStringLiteral("How the game window that Run opens renders the scene"));
    m_nextRenderModeAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    connect(m_nextRenderModeAction, &QAction::triggered, this,
            [box = m_ui->renderModeBox]
            {
                // An empty box would make the remainder below a division by zero.
                if (box->count() > 0)
                {
                    // Wraps round at the end: with two modes, index 1 goes to (1 + 1) % 2 = 0.
                    box->setCurrentIndex((box->currentIndex() + 1) % box->count());
                }
            });
    addAction(m_nextRenderModeAction);
    connect(m_ui->keyboardShortcutsMenuItem, &QAction::triggered, this,
            [this]
            {
                KeyboardShortcutsDialog dialog(*this, this);
                dialog.exec();
            });
    connect(m_ui->aboutMenuItem, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    connect(m_ui->frameSelectedMenuItem, &QAction::triggered, this,
            [this]
            {
                // The view is looked up at each trigger, so the action does nothing when there is
                // none.
                if (auto* view = findChild<SceneEditorWindow*>())
                {
                    view->FrameSelection();
                }
            });
}

// Only opens the game window and returns; what the run changed is dealt with when the window
// finishes. It relies on a current scene and on a chosen mode, which holds for the button because
// RefreshRenderModes disables it when the scene supports none.
void ZelvarEditorWindow::RunGame()
{
    const auto scene = Core::GetSceneManager()->GetCurrentScene();
    // The mode comes from the item's data, not its index: "Ray Tracing" is at index 0 when Hybrid
    // is off and at 1 when it is on.
    auto* game = new GameWindow(this, scene, m_ui->renderModeBox->currentData().toInt());
    // The state before the run is captured while connecting, before the window is shown, so it can
    // be compared with the state at the end.
    connect(game, &QDialog::finished, this,
            [this, scene, before = SceneRunState(*scene)]
            {
                // Taken from the scene that was run, which need not be the current one by now.
                SceneRunState after(*scene);
                // A scene opened meanwhile ended the run and emptied the stack: nothing to undo.
                if (Core::GetSceneManager()->GetCurrentScene() == scene && after != before)
                {
                    m_undoStack->push(new RunCommand(*m_undoStack, before, std::move(after)));
                }
            });
    game->show();
}

void ZelvarEditorWindow::AddUndoActions()
{
    // Their texts name the action: "Undo Add new entity".
    QAction* undo = m_undoStack->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("undoMenuItem"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_undoStack->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("redoMenuItem"));
    // The first sequence is the one the menu shows; the second works as well.
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    // Undo and Redo go above what the menu already holds, with a separator after them. For an
    // empty menu value(0) is null, and Qt then appends instead.
    QAction* first = m_ui->menuEdit->actions().value(0);
    m_ui->menuEdit->insertActions(first, {undo, redo});
    m_ui->menuEdit->insertSeparator(first);
}

void ZelvarEditorWindow::SetEditorTitle(const QString& title)
{
    m_editorTitle = title;
    RefreshTitle();
}

// Builds the title anew from the base each time, so suffixes never pile up: the base "Editor" with
// unsaved work "Main" gives "Editor --- Main*", and "Editor" again after saving.
void ZelvarEditorWindow::RefreshTitle()
{
    const QString unsaved = UnsavedWorkName();
    setWindowTitle(unsaved.isEmpty()
                       ? m_editorTitle
                       : m_editorTitle + QStringLiteral(" --- ") + unsaved + QStringLiteral("*"));
}

void ZelvarEditorWindow::RememberOpenScene()
{
    const std::string scenePath = Core::GetSceneManager()->GetCurrentScenePath();
    // A scene without a path could not be reopened from the list, so it is not remembered.
    if (!scenePath.empty())
    {
        EditorPreferences::RememberRecentScene(Core::GetProjectPath(), scenePath);
    }
    // Filled even when nothing was added, so that the menu has its entries from the start.
    FillRecentScenesMenu(m_ui->recentScenesMenu, this);
}

void ZelvarEditorWindow::WatchAssetChanges()
{
    // Edits saved to disk (by an inspector or another program) reach the loaded assets here.
    new AssetWatcher(QString::fromStdString(Core::GetProjectPath()) + QStringLiteral("/Assets"), this);
}

// Rebuilds the mode list from the current scene, which must exist, and enables Run only if the
// list has an entry.
void ZelvarEditorWindow::RefreshRenderModes()
{
    const auto scene = Core::GetSceneManager()->GetCurrentScene();
    QComboBox* box = m_ui->renderModeBox;
    // Clearing drops the user's choice: after each refresh the first entry is chosen again, which
    // is Hybrid when both modes are supported.
    box->clear();
    if (scene->hybridSupportEnabled)
    {
        box->addItem(QStringLiteral("Hybrid"), GameRenderModeHybrid);
    }
    if (scene->rayTracingSupportEnabled)
    {
        box->addItem(QStringLiteral("Ray Tracing"), GameRenderModeRayTracing);
    }
    // Index -1 means no choice, the only valid one for an empty box.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    const bool runnable = box->count() > 0;
    m_ui->runButton->setEnabled(runnable);
    // A disabled Run says what would enable it.
    const QString enableHint =
        QStringLiteral("Enable Ray Tracing Support or Hybrid Support in Render Settings");
    // The text is taken from the action because the button's own tooltip may hold the hint from an
    // earlier refresh.
    m_ui->runButton->setToolTip(
        runnable ? ToolTipWithShortcut(m_runAction->toolTip(), m_runAction->shortcut()) : enableHint);
    box->setToolTip(
        runnable ? ToolTipWithShortcut(m_nextRenderModeAction->toolTip(), m_nextRenderModeAction->shortcut())
                 : enableHint);
}

void ZelvarEditorWindow::CenterRunBar()
{
    QHBoxLayout* bar = m_ui->horizontalLayout;
    // Equal stretches at both ends share the spare width and so keep the controls in the middle:
    // of 300 spare pixels each side gets 150, as long as nothing else in the row stretches.
    bar->insertStretch(0, 1);
    bar->setAlignment(m_ui->runButton, Qt::AlignHCenter);
    bar->setAlignment(m_ui->renderModeBox, Qt::AlignHCenter);
    bar->addStretch(1);
}

std::filesystem::path ZelvarEditorWindow::BrowserFolder() const
{
    // The path goes over as UTF-16, so folder names outside the local code page survive;
    // ShowInBrowser does the same on the way back.
    return m_assetBrowser->CurrentFolder().toStdU16String();
}

void ZelvarEditorWindow::ShowInBrowser(const std::filesystem::path& file)
{
    // The browser panel may have been closed; it is opened first so that the file is seen.
    m_docks.assetBrowser->ToggleView(true);
    // Opening a panel from code bypasses the menu item's handler, so its tick has to be brought up
    // to date here.
    SyncWindowMenu();
    m_assetBrowser->ShowFile(QString::fromStdU16String(file.u16string()));
}

// Creates each panel, wraps it in a dock and records the dock in m_docks. Arranging them is left
// to the layout functions, so the order here follows only what the panels need from each other.
void ZelvarEditorWindow::CreatePanels()
{
    const auto dock = [this](const QString& title, QWidget* panel)
    { return new EditorDockWidget(title, panel, m_dockManager); };
    m_docks.console = dock(QStringLiteral("Console"), new ConsoleLogWindow(m_dockManager));
    const QString assets = QString::fromStdString(Core::GetProjectPath()) + QStringLiteral("/Assets");
    // Kept as a member because BrowserFolder and ShowInBrowser go on using it.
    m_assetBrowser = new AssetBrowserWindow(assets, assets, &ResolveUnsavedChanges, m_dockManager);
    m_docks.assetBrowser = dock(QStringLiteral("Browser"), m_assetBrowser);
    // The table has to be complete before it is moved into the inspector panel below.
    AssetInspectorTable assetInspectors;
    AddTextureInspectors(assetInspectors);
    AddShaderInspectors(assetInspectors);
    AddMaterialInspectors(assetInspectors);
    AddModelInspectors(assetInspectors);
    m_docks.inspecter = dock(QStringLiteral("Inspecter"),
                             new InspecterWindow(m_dockManager, std::move(assetInspectors), m_undoStack));
    // Created before the hierarchy, which asks it where a new entity should go.
    auto* sceneView = new SceneEditorWindow(*m_undoStack, m_dockManager);
    m_docks.sceneView = dock(QStringLiteral("Scene"), sceneView);
    auto* hierarchy = new SceneHierarchyWindow(*m_undoStack, m_dockManager);
    // The QPointer turns null if the view is deleted first; the hierarchy then gets no place
    // instead of a dangling pointer.
    hierarchy->SetNewEntityPlace([view = QPointer(sceneView)]
                                 { return view ? view->NewEntityPlace() : std::nullopt; });
    // Goes through the menu action, so framing from the hierarchy and from the menu share one
    // handler.
    connect(hierarchy, &SceneHierarchyWindow::FrameRequested, m_ui->frameSelectedMenuItem, &QAction::trigger);
    m_docks.sceneHierarchy = dock(QStringLiteral("Hierarchy"), hierarchy);
}

// Runs from the zero timer set in the constructor, not during construction. The default
// proportions are applied only when no saved layout could be restored.
void ZelvarEditorWindow::RestoreLayout()
{
    if (!RestoreSavedDockLayout(*m_dockManager))
    {
        // The window has its real size now; give the default layout its proportions on it.
        ApplyDefaultProportions(*m_dockManager, m_docks);
    }
    // A restored layout can open or close panels without the menu's handlers, so the ticks are
    // read afresh.
    SyncWindowMenu();
}

// Pairs each menu item with its dock. The pointers are copied into the result, so it must be
// called after CreatePanels has set them.
std::array<std::pair<QAction*, EditorDockWidget*>, 5> ZelvarEditorWindow::WindowMenuItems() const
{
    return {{
        {m_ui->consoleWindowMenuItem, m_docks.console},
        {m_ui->inspecterMenuItem, m_docks.inspecter},
        {m_ui->assetBrowserMenuItem, m_docks.assetBrowser},
        {m_ui->sceneViewMenuItem, m_docks.sceneView},
        {m_ui->sceneHierarchyMenuItem, m_docks.sceneHierarchy},
    }};
}

// Gives each item its first tick and connects both directions: the item opens its panel, and
// closing the panel clears the tick.
void ZelvarEditorWindow::BindWindowMenu()
{
    for (const auto& [item, dock] : WindowMenuItems())
    {
        item->setChecked(!dock->IsClosed());
        // The menu reopens closed panels; it never closes one.
        connect(item, &QAction::triggered, this,
                [item = item, dock = dock]
                {
                    if (dock->IsClosed())
                    {
                        dock->ToggleView(true);
                    }
                    // A click flips the tick of a checkable item by itself. Clicking the ticked
                    // item of an open panel would clear it, so it is set back to the panel's real
                    // state.
                    item->setChecked(!dock->IsClosed());
                });
        // With the item as the context, the connection ends when the item is destroyed.
        connect(dock, &EditorDockWidget::Closed, item, [item = item] { item->setChecked(false); });
    }
}

void ZelvarEditorWindow::SyncWindowMenu()
{
    for (const auto& [item, dock] : WindowMenuItems())
    {
        item->setChecked(!dock->IsClosed());
    }
}

void ZelvarEditorWindow::closeEvent(QCloseEvent* event)
{
    // False means the close was called off; nothing has been stored by then, and the ignored event
    // makes close() return false to its caller.
    if (!ResolveUnsavedChanges(this))
    {
        event->ignore();
        return;
    }
    // The layout is saved only once the close is certain, while the docks are still in place.
    SaveDockLayout(*m_dockManager);
    QMainWindow::closeEvent(event);
}
}  // namespace ZelvarEditor::GUI::QT
