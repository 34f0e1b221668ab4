// The layout of the main window's dock panels: the inner main window that hosts them below the
// run bar, the default arrangement with its proportions, and the layout saved across runs.
#pragma once

class QMainWindow;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
class EditorDockWidget;

// Settings key of the dock layout in the application's default settings store.
inline constexpr const char* kDockStateKey = "ZelvarEditor/DockManagerState";

struct EditorDocks
{
    EditorDockWidget* console = nullptr;
    EditorDockWidget* assetBrowser = nullptr;
    EditorDockWidget* inspecter = nullptr;
    EditorDockWidget* sceneView = nullptr;
    EditorDockWidget* sceneHierarchy = nullptr;
};

// An inner main window, a plain child of `parent` named "dockManager", in which panels dock and
// nest with thin dark separators.
QMainWindow* CreateDockManager(QWidget* parent);

// Hierarchy and scene view side by side at the top left, console and asset browser beneath them,
// the inspector along the whole right edge; from then on each panel keeps its share of the area
// while the window is resized.
void ArrangeDefaultLayout(QMainWindow& dockManager, const EditorDocks& docks);

// Gives the default layout its proportions at the dock area's present size.
void ApplyDefaultProportions(QMainWindow& dockManager, const EditorDocks& docks);

// Restores the layout saved by SaveDockLayout; a saved layout that cannot be restored is
// forgotten. False when none was restored.
bool RestoreSavedDockLayout(QMainWindow& dockManager);

void SaveDockLayout(const QMainWindow& dockManager);
}  // namespace ZelvarEditor::GUI::QT
