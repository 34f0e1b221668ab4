// The editor's main window: menus, the run bar with the render-mode choice, and the dock
// panels (console, asset browser, inspector, scene view, scene hierarchy) with a layout that
// persists across runs.
#pragma once

#include "DockLayout.h"

#include <ZelvarEditor/CallbackSubscription.h>

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

namespace Ui
{
class ZelvarEditorWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class AssetBrowserWindow;
class SceneUndoStack;
class StatusMessages;

class ZelvarEditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ZelvarEditorWindow(QWidget* parent = nullptr);
    ~ZelvarEditorWindow() override;

    // The window's title while nothing has unsaved changes; otherwise what has them (the scene's
    // name, the number of edited materials and shaders) and a "*" follow it.
    void SetEditorTitle(const QString& title);

protected:
    // Asks to save unsaved changes first; "Cancel" keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectActions();
    void AddUndoActions();
    // Opens a game window on the open scene; what the run changes becomes one undoable step.
    void RunGame();
    void RefreshTitle();
    // Puts the open scene first in the project's recent scenes.
    void RememberOpenScene();
    void WatchAssetChanges();
    void RefreshRenderModes();
    void CenterRunBar();
    void CreatePanels();
    // The folder the asset browser shows, where new assets start.
    std::filesystem::path BrowserFolder() const;
    // Shows the browser with `file` highlighted in its folder.
    void ShowInBrowser(const std::filesystem::path& file);
    void RestoreLayout();
    std::array<std::pair<QAction*, EditorDockWidget*>, 5> WindowMenuItems() const;
    void BindWindowMenu();
    void SyncWindowMenu();

    std::unique_ptr<Ui::ZelvarEditorWindowClass> m_ui;
    QString m_editorTitle;
    SceneUndoStack* m_undoStack = nullptr;
    StatusMessages* m_statusMessages = nullptr;
    QAction* m_runAction = nullptr;
    QAction* m_nextRenderModeAction = nullptr;
    QMainWindow* m_dockManager = nullptr;
    AssetBrowserWindow* m_assetBrowser = nullptr;
    EditorDocks m_docks;
    Core::CallbackSubscription m_sceneLoadedSubscription;
    Core::CallbackSubscription m_renderSettingSubscription;
    Core::CallbackSubscription m_sceneStatusSubscription;
    Core::CallbackSubscription m_unsavedAssetsSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
