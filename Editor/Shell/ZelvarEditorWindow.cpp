#include "ZelvarEditorWindow.h"

#include "ui_ZelvarEditorWindow.h"

#include "AssetBrowserWindow.h"
#include "AssetWatcher.h"
#include "ConsoleLogWindow.h"
#include "CreateSceneWindow.h"
#include "DockProportions.h"
#include "EditorDockWidget.h"
#include "EditorLook.h"
#include "EditorPreferences.h"
#include "GameWindow.h"
#include "InspecterWindow.h"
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
#include "TextureInspectors.h"

#include <ZelvarEditor/EngineApplication.h>

#include <QCloseEvent>
#include <QSettings>
#include <QShortcut>
#include <QTimer>

#include <array>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Thin dark handles between the docked panels.
const QString kSplitterStyle =
    QStringLiteral("QMainWindow::separator { width: 3px; height: 3px; background-color: #222222; }");
}  // namespace

ZelvarEditorWindow::ZelvarEditorWindow(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::ZelvarEditorWindowClass>())
{
    InitializeEditorResources();
    m_ui->setupUi(this);
    m_editorTitle = windowTitle();
    m_undoStack = new SceneUndoStack(this);
    ConnectActions();
    AddUndoActions();

    const auto sceneManager = Core::GetSceneManager();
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
    RefreshRenderModes();
    RememberOpenScene();
    CenterRunBar();

    CreateDockManager();
    CreatePanels();
    ArrangeDefaultLayout();
    new DockProportions(m_dockManager, {m_consoleDock, m_assetBrowserDock, m_inspecterDock, m_sceneViewDock,
                                        m_sceneHierarchyDock});
    // A saved layout is applied once the event loop runs, over the default one.
    QTimer::singleShot(0, this, &ZelvarEditorWindow::RestoreLayout);
    BindWindowMenu();
    WatchAssetChanges();
}

ZelvarEditorWindow::~ZelvarEditorWindow() = default;

void ZelvarEditorWindow::ConnectActions()
{
    connect(m_ui->saveMenuItem, &QAction::triggered, this, [this] { SaveOpenScene(this); });
    connect(m_ui->saveAsMenuItem, &QAction::triggered, this,
            [this]
            {
                CreateSceneWindow dialog(this, CreateSceneWindow::Purpose::SaveAs);
                dialog.exec();
            });
    connect(m_ui->openSceneMenuItem, &QAction::triggered, this, [this] { ChooseSceneToOpen(this); });
    // Closing the window first gives unsaved changes their question; "Cancel" keeps the editor.
    connect(m_ui->closeMenuItem, &QAction::triggered, this,
            [this]
            {
                if (close())
                {
                    QCoreApplication::quit();
                }
            });
    connect(m_ui->createSceneMenuItem, &QAction::triggered, this,
            [this]
            {
                CreateSceneWindow dialog(this);
                dialog.exec();
            });
    connect(m_ui->createShaderMenuItem, &QAction::triggered, this,
            [this]
            {
                ShaderCreationWindow dialog(this);
                dialog.exec();
            });
    connect(m_ui->createMaterialMenuItem, &QAction::triggered, this,
            [this]
            {
                MaterialCreationWindow dialog(this);
                dialog.exec();
            });
    connect(m_ui->runButton, &QPushButton::clicked, this, &ZelvarEditorWindow::RunGame);
    // The button's own shortcut would click it only after its pressed look has shown.
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this), &QShortcut::activated,
            m_ui->runButton, &QPushButton::click);
    m_ui->runButton->setToolTip(QStringLiteral("Run the scene in a game window (Ctrl+P)"));
}

void ZelvarEditorWindow::RunGame()
{
    const auto scene = Core::GetSceneManager()->GetCurrentScene();
    auto* game = new GameWindow(this, scene, m_ui->renderModeBox->currentData().toInt());
    connect(game, &QDialog::finished, this,
            [this, scene, before = SceneRunState(*scene)]
            {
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
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    QAction* first = m_ui->menuEdit->actions().value(0);
    m_ui->menuEdit->insertActions(first, {undo, redo});
    m_ui->menuEdit->insertSeparator(first);
}

void ZelvarEditorWindow::SetEditorTitle(const QString& title)
{
    m_editorTitle = title;
    RefreshTitle();
}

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
    if (!scenePath.empty())
    {
        EditorPreferences::RememberRecentScene(Core::GetProjectPath(), scenePath);
    }
    FillRecentScenesMenu(m_ui->recentScenesMenu, this);
}

void ZelvarEditorWindow::WatchAssetChanges()
{
    // Edits saved to disk (by an inspector or another program) reach the loaded assets here.
    new AssetWatcher(QString::fromStdString(Core::GetProjectPath()) + QStringLiteral("/Assets"), this);
}

void ZelvarEditorWindow::RefreshRenderModes()
{
    const auto scene = Core::GetSceneManager()->GetCurrentScene();
    QComboBox* box = m_ui->renderModeBox;
    box->clear();
    if (scene->hybridSupportEnabled)
    {
        box->addItem(QStringLiteral("Hybrid"), GameRenderModeHybrid);
    }
    if (scene->rayTracingSupportEnabled)
    {
        box->addItem(QStringLiteral("Ray Tracing"), GameRenderModeRayTracing);
    }
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    m_ui->runButton->setEnabled(box->count() > 0);
}

void ZelvarEditorWindow::CenterRunBar()
{
    QHBoxLayout* bar = m_ui->horizontalLayout;
    bar->insertStretch(0, 1);
    bar->setAlignment(m_ui->runButton, Qt::AlignHCenter);
    bar->setAlignment(m_ui->renderModeBox, Qt::AlignHCenter);
    bar->addStretch(1);
}

void ZelvarEditorWindow::CreateDockManager()
{
    // An inner main window hosts the panels so that they dock below the run bar.
    m_dockManager = new QMainWindow(m_ui->windowDocker);
    // QMainWindow's constructor always makes a top-level window; this one is a plain child.
    m_dockManager->setWindowFlags(Qt::Widget);
    m_dockManager->setObjectName(QStringLiteral("dockManager"));
    m_dockManager->setDockNestingEnabled(true);
    m_dockManager->setStyleSheet(m_dockManager->styleSheet() + kSplitterStyle);
    m_ui->verticalLayout_2->addWidget(m_dockManager);
}

void ZelvarEditorWindow::CreatePanels()
{
    const auto dock = [this](const QString& title, QWidget* panel)
    { return new EditorDockWidget(title, panel, m_dockManager); };
    m_consoleDock = dock(QStringLiteral("Console"), new ConsoleLogWindow(m_dockManager));
    const QString assets = QString::fromStdString(Core::GetProjectPath()) + QStringLiteral("/Assets");
    m_assetBrowserDock = dock(QStringLiteral("Browser"),
                              new AssetBrowserWindow(assets, assets, &ResolveUnsavedChanges, m_dockManager));
    AssetInspectorTable assetInspectors;
    AddTextureInspectors(assetInspectors);
    AddShaderInspectors(assetInspectors);
    AddMaterialInspectors(assetInspectors);
    AddModelInspectors(assetInspectors);
    m_inspecterDock = dock(QStringLiteral("Inspecter"),
                           new InspecterWindow(m_dockManager, std::move(assetInspectors), m_undoStack));
    m_sceneViewDock = dock(QStringLiteral("Scene"), new SceneEditorWindow(*m_undoStack, m_dockManager));
    m_sceneHierarchyDock =
        dock(QStringLiteral("Hierarchy"), new SceneHierarchyWindow(*m_undoStack, m_dockManager));
}

void ZelvarEditorWindow::ArrangeDefaultLayout()
{
    // Hierarchy and scene view side by side at the top left, console and asset browser beneath
    // them, the inspector along the whole right edge.
    m_dockManager->addDockWidget(Qt::RightDockWidgetArea, m_inspecterDock);
    m_dockManager->addDockWidget(Qt::LeftDockWidgetArea, m_sceneHierarchyDock);
    m_dockManager->splitDockWidget(m_sceneHierarchyDock, m_consoleDock, Qt::Vertical);
    m_dockManager->splitDockWidget(m_consoleDock, m_assetBrowserDock, Qt::Horizontal);
    m_dockManager->splitDockWidget(m_sceneHierarchyDock, m_sceneViewDock, Qt::Horizontal);
    ApplyDefaultProportions();
}

void ZelvarEditorWindow::ApplyDefaultProportions()
{
    const int width = m_dockManager->width();
    const int height = m_dockManager->height();
    const int leftWidth = static_cast<int>(0.7 * width);
    m_dockManager->resizeDocks({m_sceneViewDock, m_inspecterDock}, {leftWidth, static_cast<int>(0.3 * width)},
                               Qt::Horizontal);
    m_dockManager->resizeDocks({m_sceneHierarchyDock, m_sceneViewDock},
                               {static_cast<int>(0.25 * leftWidth), static_cast<int>(0.75 * leftWidth)},
                               Qt::Horizontal);
    m_dockManager->resizeDocks({m_sceneViewDock, m_consoleDock}, {height / 2, height / 2}, Qt::Vertical);
    m_dockManager->resizeDocks({m_consoleDock, m_assetBrowserDock}, {leftWidth / 2, leftWidth / 2},
                               Qt::Horizontal);
}

void ZelvarEditorWindow::RestoreLayout()
{
    QSettings settings;
    bool restored = false;
    if (settings.contains(QString::fromLatin1(kDockStateKey)))
    {
        restored =
            m_dockManager->restoreState(settings.value(QString::fromLatin1(kDockStateKey)).toByteArray());
        if (!restored)
        {
            settings.remove(QString::fromLatin1(kDockStateKey));
        }
    }
    if (!restored)
    {
        // The window has its real size now; give the default layout its proportions on it.
        ApplyDefaultProportions();
    }
    SyncWindowMenu();
}

std::array<std::pair<QAction*, EditorDockWidget*>, 5> ZelvarEditorWindow::WindowMenuItems() const
{
    return {{
        {m_ui->consoleWindowMenuItem, m_consoleDock},
        {m_ui->inspecterMenuItem, m_inspecterDock},
        {m_ui->assetBrowserMenuItem, m_assetBrowserDock},
        {m_ui->sceneViewMenuItem, m_sceneViewDock},
        {m_ui->sceneHierarchyMenuItem, m_sceneHierarchyDock},
    }};
}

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
                    item->setChecked(!dock->IsClosed());
                });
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
    if (!ResolveUnsavedChanges(this))
    {
        event->ignore();
        return;
    }
    QSettings().setValue(QString::fromLatin1(kDockStateKey), m_dockManager->saveState());
    QMainWindow::closeEvent(event);
}
}  // namespace ZelvarEditor::GUI::QT
