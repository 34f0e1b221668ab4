/*
 * Builds the inner window that holds the dock panels, arranges them and stores their layout in the
 * settings. ArrangeDefaultLayout places the panels, sizes them and then attaches the object that
 * keeps their proportions. Restoring works on panels that already exist, as Qt matches them to the
 * saved state by object name.
 */
#include "DockLayout.h"

#include "DockProportions.h"
#include "EditorDockWidget.h"

#include <QMainWindow>
#include <QSettings>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Thin dark handles between the docked panels.
const QString kSplitterStyle =
    QStringLiteral("QMainWindow::separator { width: 3px; height: 3px; background-color: #222222; }");
}  // namespace

QMainWindow* CreateDockManager(QWidget* parent)
{
    auto* dockManager = new QMainWindow(parent);
    // QMainWindow's constructor always makes a top-level window; this one is a plain child.
    dockManager->setWindowFlags(Qt::Widget);
    dockManager->setObjectName(QStringLiteral("dockManager"));
    // Nesting lets one dock area be split both ways, which the left side of the default layout
    // needs.
    dockManager->setDockNestingEnabled(true);
    dockManager->setStyleSheet(dockManager->styleSheet() + kSplitterStyle);
    return dockManager;
}

void ArrangeDefaultLayout(QMainWindow& dockManager, const EditorDocks& docks)
{
    dockManager.addDockWidget(Qt::RightDockWidgetArea, docks.inspecter);
    dockManager.addDockWidget(Qt::LeftDockWidgetArea, docks.sceneHierarchy);
    // The vertical split comes first so that the bottom row spans the full left side. If the scene
    // view were split off before it, the console would lie under the hierarchy alone.
    dockManager.splitDockWidget(docks.sceneHierarchy, docks.console, Qt::Vertical);
    dockManager.splitDockWidget(docks.console, docks.assetBrowser, Qt::Horizontal);
    dockManager.splitDockWidget(docks.sceneHierarchy, docks.sceneView, Qt::Horizontal);
    ApplyDefaultProportions(dockManager, docks);
    // Owned by the dock manager, which deletes it as its child.
    new DockProportions(&dockManager, {docks.console, docks.assetBrowser, docks.inspecter, docks.sceneView,
                                       docks.sceneHierarchy});
}

void ApplyDefaultProportions(QMainWindow& dockManager, const EditorDocks& docks)
{
    const int width = dockManager.width();
    const int height = dockManager.height();
    // In an area of 1000 by 600, the left side gets 700 and the inspector 300; the hierarchy then
    // gets 175 and the scene view 525, both rows 300 in height, and console and asset browser 350
    // each.
    const int leftWidth = static_cast<int>(0.7 * width);
    dockManager.resizeDocks({docks.sceneView, docks.inspecter}, {leftWidth, static_cast<int>(0.3 * width)},
                            Qt::Horizontal);
    dockManager.resizeDocks({docks.sceneHierarchy, docks.sceneView},
                            {static_cast<int>(0.25 * leftWidth), static_cast<int>(0.75 * leftWidth)},
                            Qt::Horizontal);
    dockManager.resizeDocks({docks.sceneView, docks.console}, {height / 2, height / 2}, Qt::Vertical);
    dockManager.resizeDocks({docks.console, docks.assetBrowser}, {leftWidth / 2, leftWidth / 2},
                            Qt::Horizontal);
}

bool RestoreSavedDockLayout(QMainWindow& dockManager)
{
    // The default store depends on the organization and application names, so these must be set
    // before the layout is read or saved.
    QSettings settings;
    const QString key = QString::fromLatin1(kDockStateKey);
    if (!settings.contains(key))
    {
        return false;
    }
    if (dockManager.restoreState(settings.value(key).toByteArray()))
    {
        return true;
    }
    // Removed so that the next start does not try the same unusable state again.
    settings.remove(key);
    return false;
}

void SaveDockLayout(const QMainWindow& dockManager)
{
    QSettings().setValue(QString::fromLatin1(kDockStateKey), dockManager.saveState());
}
}  // namespace ZelvarEditor::GUI::QT
