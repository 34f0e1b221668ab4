// A live list of the open scene's entities, read from the editor core's scene manager on
// every query and reset whenever the manager's entity list changes.
#pragma once

#include <ZelvarEditor/EngineSceneManager.h>

#include <QAbstractListModel>

#include <cstdint>
#include <optional>

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

class GameEntityModel : public QAbstractListModel
{
public:
    static constexpr int NameRole = Qt::UserRole + 1;  // 257
    static constexpr int UuidRole = Qt::UserRole + 2;  // 258

    // `sceneManager` may be null: the model is then empty. Renames go onto `undoStack`.
    GameEntityModel(Core::EngineSceneManager* sceneManager, SceneUndoStack& undoStack,
                    QObject* parent = nullptr);
    ~GameEntityModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Renames the entity to the trimmed text, one undoable step; refuses an empty or blank name.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::optional<Core::EntityEntry> EntryAt(const QModelIndex& index) const;

    Core::EngineSceneManager* m_sceneManager;
    SceneUndoStack& m_undoStack;
    uint64_t m_entityListChangedCallbackId = 0;
};
}  // namespace ZelvarEditor::GUI::QT
