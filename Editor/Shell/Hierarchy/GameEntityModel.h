// The open scene's entities as a list model. The rows are kept (with a UUID -> row map) and
// brought in step when the scene manager's entity list changes: an added or removed entity
// inserts or removes its row, anything else resets the list. After each undo or redo only the
// rows whose name changed are signalled.
#pragma once

#include <ZelvarEditor/EngineSceneManager.h>

#include <QAbstractListModel>

#include <boost/functional/hash.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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

    // The row of the entity with this UUID; invalid when the list does not hold it.
    QModelIndex IndexOf(const ZelvarEngine::Guid& uuid) const;

private:
    struct Row
    {
        Core::EntityEntry entry;
        std::string shownName;  // the name the view was last told about
    };

    const Row* RowAt(const QModelIndex& index) const;
    // Brings the rows in step with the scene manager's entity list.
    void FollowEntityList();
    // Renumbers the UUID -> row map from row `first` on.
    void MapRowsFrom(size_t first);
    // Signals the rows whose entity's name differs from the one shown.
    void SignalRenamedRows();

    Core::EngineSceneManager* m_sceneManager;
    SceneUndoStack& m_undoStack;
    uint64_t m_entityListChangedCallbackId = 0;
    std::vector<Row> m_rows;
    std::unordered_map<ZelvarEngine::Guid, int, boost::hash<ZelvarEngine::Guid>> m_rowOfUuid;
};
}  // namespace ZelvarEditor::GUI::QT
