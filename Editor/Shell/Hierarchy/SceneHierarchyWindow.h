// The "Hierarchy" panel: the open scene's name, its four settings entries and its entities.
// Choosing an entry publishes a selection string; Ctrl+click and Shift+click choose several
// entities. Entities are added, renamed, duplicated, copied, cut, pasted and deleted here.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QListWidgetItem;

namespace Ui
{
class SceneHierarchyWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class EntityActions;
class GameEntityModel;
class SceneUndoStack;

class SceneHierarchyWindow : public QWidget
{
    Q_OBJECT

public:
    // The hierarchy's edits (add, delete, rename) go onto `undoStack`.
    explicit SceneHierarchyWindow(SceneUndoStack& undoStack, QWidget* parent = nullptr);
    ~SceneHierarchyWindow() override;

    // Closes a rename in place without storing the typed name.
    void DropRename();

    // Where "+" and dropped models put new entities; the origin while it gives nothing.
    void SetNewEntityPlace(std::function<std::optional<ZelvarEngine::Vector3>()> place);

public slots:
    void OnAddEntityRequested();

signals:
    // The entity menu's "Frame" was chosen.
    void FrameRequested();

private:
    void AddSettingsEntries();
    void UpdateSceneLabel();
    void OnSceneLoaded();
    void FollowSelection(const std::string& selected);
    // Publishes the entities the list has chosen, the current row as the primary one.
    void PublishChosenEntities();
    void OnSettingsEntryChosen(QListWidgetItem* current);
    void ClearSettingsEntry();
    void ShowEntityMenu(const QPoint& position);

    std::unique_ptr<Ui::SceneHierarchyWindowClass> m_ui;
    SceneUndoStack& m_undoStack;
    GameEntityModel* m_model = nullptr;
    // "Lights", "Camera", "Render Settings", "Behaviours", each with the selection string it publishes.
    std::array<std::pair<QListWidgetItem*, std::string_view>, 4> m_settingsEntries{};
    Core::CallbackSubscription m_sceneLoadedSubscription;
    Core::CallbackSubscription m_sceneStatusSubscription;
    Core::CallbackSubscription m_selectionSubscription;
    // Set while the list follows a selection made elsewhere, which it must not publish again.
    bool m_following = false;
    EntityActions* m_entityActions = nullptr;
    QAction* m_renameAction = nullptr;
    std::function<std::optional<ZelvarEngine::Vector3>()> m_newEntityPlace;
};
}  // namespace ZelvarEditor::GUI::QT
