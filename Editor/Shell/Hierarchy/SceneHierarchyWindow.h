// The "Hierarchy" panel: the open scene's name, its four settings entries and its entities.
// Choosing an entry publishes a selection string; entities are added, renamed, duplicated, copied,
// cut, pasted and deleted here.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Core/Guid.h>

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QListWidgetItem;

namespace Ui
{
class SceneHierarchyWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class GameEntityModel;
class PasteEntitiesCommand;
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

public slots:
    void OnAddEntityRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddSettingsEntries();
    void UpdateSceneLabel();
    void OnSceneLoaded();
    void FollowSelection(const std::string& selected);
    void OnEntityChosen(const QModelIndex& current);
    void OnSettingsEntryChosen(QListWidgetItem* current);
    void DeleteCurrentEntity();
    // The entity edits of the context menu, with their keys while the panel has the focus.
    void AddEntityActions();
    void ShowEntityMenu(const QPoint& position);
    // The chosen entity's UUID, when an entity is chosen.
    std::optional<ZelvarEngine::Guid> ChosenEntity() const;
    void DuplicateChosenEntity();
    void CopyChosenEntity();
    void CutChosenEntity();
    // Takes the entity out as one step named "<verb> <name>" and clears the choice.
    void RemoveEntity(const ZelvarEngine::Guid& uuid, const QString& verb);
    void PasteEntities();
    // Pushes `command`, then chooses the first entity it added.
    void PushPaste(PasteEntitiesCommand* command);
    void Choose(const ZelvarEngine::Guid& uuid);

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
    // Duplicate, Copy, Cut and Paste, in the context menu's order.
    std::vector<QAction*> m_entityActions;
};
}  // namespace ZelvarEditor::GUI::QT
