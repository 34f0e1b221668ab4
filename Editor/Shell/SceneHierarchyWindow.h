// The "Hierarchy" panel: the open scene's name, its four settings entries and its entities.
// Choosing an entry publishes a selection string; entities are added, renamed and deleted here.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QListWidgetItem;

namespace Ui
{
class SceneHierarchyWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class GameEntityModel;

class SceneHierarchyWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SceneHierarchyWindow(QWidget* parent = nullptr);
    ~SceneHierarchyWindow() override;

public slots:
    void OnAddEntityRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddSettingsEntries();
    void UpdateSceneLabel();
    void OnSceneLoaded();
    void OnEntityChosen(const QModelIndex& current);
    void OnSettingsEntryChosen(QListWidgetItem* current);
    void DeleteCurrentEntity();

    std::unique_ptr<Ui::SceneHierarchyWindowClass> m_ui;
    GameEntityModel* m_model = nullptr;
    // "Lights", "Camera", "Render Settings", "Behaviours", each with the selection string it publishes.
    std::array<std::pair<QListWidgetItem*, const char*>, 4> m_settingsEntries{};
    uint64_t m_sceneLoadedCallbackId = 0;
};
}  // namespace ZelvarEditor::GUI::QT
