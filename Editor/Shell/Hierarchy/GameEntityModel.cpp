/*
 * Mirrors the scene manager's entity list in rows that a Qt view can show and edit. A change
 * callback leads to FollowEntityList, which compares old and new lists and reports the smallest
 * insertion or removal, or a reset. Names take another path: setData pushes a rename command, the
 * undo stack's index changes, and SignalRenamedRows tells the views. The map from UUID to row must
 * be renumbered whenever rows shift.
 */
#include "GameEntityModel.h"

#include "EntityCommands.h"

#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <iterator>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
GameEntityModel::GameEntityModel(Core::EngineSceneManager* sceneManager, SceneUndoStack& undoStack,
                                 QObject* parent)
    : QAbstractListModel(parent), m_sceneManager(sceneManager), m_undoStack(undoStack)
{
    // An undo or redo may rename any entity.
    connect(&m_undoStack, &QUndoStack::indexChanged, this, [this] { SignalRenamedRows(); });
    if (m_sceneManager != nullptr)
    {
        m_entityListChangedCallbackId =
            m_sceneManager->RegisterEntityListChangedCallback([this] { FollowEntityList(); });
        // The callback reports later changes only, so the entities already present are read once
        // here.
        FollowEntityList();
    }
}

GameEntityModel::~GameEntityModel()
{
    if (m_sceneManager != nullptr)
    {
        // The callback captures this object, so it must be gone before the object is.
        m_sceneManager->UnregisterEntityListChangedCallback(m_entityListChangedCallbackId);
    }
}

int GameEntityModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QModelIndex GameEntityModel::IndexOf(const ZelvarEngine::Guid& uuid) const
{
    const auto found = m_rowOfUuid.find(uuid);
    return found == m_rowOfUuid.end() ? QModelIndex() : index(found->second);
}

const GameEntityModel::Row* GameEntityModel::RowAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(m_rows.size()))
    {
        return nullptr;
    }
    return &m_rows[static_cast<size_t>(index.row())];
}

void GameEntityModel::FollowEntityList()
{
    std::vector<Core::EntityEntry> entries = m_sceneManager->GetEntityList();
    // A row matches only if UUID and entity object both agree; another object under the same UUID
    // counts as a change, so no row keeps a stale pointer.
    const auto same = [](const Row& row, const Core::EntityEntry& entry)
    { return row.entry.uuid == entry.uuid && row.entry.entity == entry.entity; };
    const size_t oldCount = m_rows.size();
    const size_t newCount = entries.size();
    size_t prefix = 0;
    while (prefix < oldCount && prefix < newCount && same(m_rows[prefix], entries[prefix]))
    {
        ++prefix;
    }
    // The common end is counted only over rows outside the common start. For two identical lists
    // of 2, prefix is 2 and suffix stays 0; counting rows twice would make the unsigned
    // subtraction below wrap.
    size_t suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           same(m_rows[oldCount - 1 - suffix], entries[newCount - 1 - suffix]))
    {
        ++suffix;
    }
    // What lies between start and end has changed. From A B C to A X B C, prefix is 1 and suffix
    // 2, so removed is 0, added is 1 and row 1 is inserted.
    const size_t removed = oldCount - prefix - suffix;
    const size_t added = newCount - prefix - suffix;
    const auto first = static_cast<int>(prefix);
    const auto toRow = [](Core::EntityEntry& entry) { return Row{entry, entry.entity->name}; };
    // Both counts above zero means a replacement or a new order: A B to B A gives 2 removed and 2
    // added. One insertion or removal cannot express that, so the model resets.
    if (removed > 0 && added > 0)
    {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(newCount);
        for (Core::EntityEntry& entry : entries)
        {
            m_rows.push_back(toRow(entry));
        }
        m_rowOfUuid.clear();
        MapRowsFrom(0);
        endResetModel();
    }
    else if (added > 0)
    {
        // Qt takes the last row inclusively, hence the -1. The rows and the map must change
        // between the begin and end calls, since views read the model again at the end.
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(added) - 1);
        std::vector<Row> rows;
        for (size_t i = prefix; i < prefix + added; ++i)
        {
            rows.push_back(toRow(entries[i]));
        }
        m_rows.insert(m_rows.begin() + first, std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
        MapRowsFrom(prefix);
        endInsertRows();
    }
    else if (removed > 0)
    {
        beginRemoveRows(QModelIndex(), first, first + static_cast<int>(removed) - 1);
        // The UUIDs leave the map while their rows still exist; MapRowsFrom only writes entries
        // and would leave these behind.
        for (size_t i = prefix; i < prefix + removed; ++i)
        {
            m_rowOfUuid.erase(m_rows[i].entry.uuid);
        }
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + static_cast<int>(removed));
        MapRowsFrom(prefix);
        endRemoveRows();
    }
}

// Rows before `first` keep their numbers, so a change in the middle costs only the rows after it.
void GameEntityModel::MapRowsFrom(size_t first)
{
    for (size_t row = first; row < m_rows.size(); ++row)
    {
        m_rowOfUuid[m_rows[row].entry.uuid] = static_cast<int>(row);
    }
}

void GameEntityModel::SignalRenamedRows()
{
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        // shownName is updated before the signal, so the same rename is not reported twice.
        std::string& shown = m_rows[row].shownName;
        if (shown != m_rows[row].entry.entity->name)
        {
            shown = m_rows[row].entry.entity->name;
            const QModelIndex changed = index(static_cast<int>(row));
            emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole, NameRole});
        }
    }
}

QVariant GameEntityModel::data(const QModelIndex& index, int role) const
{
    const Row* row = RowAt(index);
    if (row == nullptr)
    {
        return {};
    }
    switch (role)
    {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case NameRole:
            // The name is read live from the entity; shownName serves only to detect changes.
            return QString::fromStdString(row->entry.entity->name);
        case UuidRole:
            return QString::fromStdString(Core::GuidGenerator::GUIDToString(row->entry.uuid));
        default:
            return {};
    }
}

bool GameEntityModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Any role but Qt::EditRole yields no row and is refused like an invalid index.
    const Row* row = role == Qt::EditRole ? RowAt(index) : nullptr;
    const QString name = value.toString().trimmed();
    if (row == nullptr || name.isEmpty())
    {
        return false;
    }
    // The stack owns the command. The views learn of the new name through indexChanged, so no
    // dataChanged is emitted here.
    m_undoStack.push(new RenameEntityCommand(m_undoStack, row->entry.uuid, name.toStdString()));
    return true;
}

Qt::ItemFlags GameEntityModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
    {
        return Qt::NoItemFlags;
    }
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> GameEntityModel::roleNames() const
{
    return {{NameRole, QByteArrayLiteral("name")}, {UuidRole, QByteArrayLiteral("uuid")}};
}
}  // namespace ZelvarEditor::GUI::QT
