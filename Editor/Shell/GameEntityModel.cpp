/*
 * Presents the scene manager's entity list to Qt views as flat rows without keeping a copy:
 * queries fetch the list again, and EntryAt picks a row from it. A changed entity list resets the
 * whole model, while a move in the undo stack only refreshes the names. Edits go the other way as
 * rename commands on the undo stack, so a new name reaches the views through the stack's
 * indexChanged signal.
 */
#include "GameEntityModel.h"

#include "EntityCommands.h"

#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <utility>

namespace ZelvarEditor::GUI::QT
{
GameEntityModel::GameEntityModel(Core::EngineSceneManager* sceneManager, SceneUndoStack& undoStack,
                                 QObject* parent)
    : QAbstractListModel(parent), m_sceneManager(sceneManager), m_undoStack(undoStack)
{
    // An undo or redo may rename any entity.
    connect(
        &m_undoStack, &QUndoStack::indexChanged, this,
        [this]
        {
            // With no rows the last index would be built from row -1, so an empty list emits
            // nothing.
            if (rowCount() > 0)
            {
                emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, Qt::EditRole, NameRole});
            }
        });
    if (m_sceneManager != nullptr)
    {
        m_entityListChangedCallbackId = m_sceneManager->RegisterEntityListChangedCallback(
            [this]
            {
                // The list has already changed when this runs, so the views are told to drop their
                // indexes and read everything again.
                beginResetModel();
                endResetModel();
            });
    }
}

GameEntityModel::~GameEntityModel()
{
    if (m_sceneManager != nullptr)
    {
        // The callback captures this, so it must be unregistered before the model is gone.
        m_sceneManager->UnregisterEntityListChangedCallback(m_entityListChangedCallbackId);
    }
}

int GameEntityModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a row, and a flat list has none.
    if (m_sceneManager == nullptr || parent.isValid())
    {
        return 0;
    }
    return static_cast<int>(m_sceneManager->GetEntityList().size());
}

std::optional<Core::EntityEntry> GameEntityModel::EntryAt(const QModelIndex& index) const
{
    if (m_sceneManager == nullptr || !index.isValid() || index.row() < 0)
    {
        return std::nullopt;
    }
    auto entities = m_sceneManager->GetEntityList();
    if (index.row() >= static_cast<int>(entities.size()))
    {
        return std::nullopt;
    }
    return std::move(entities[static_cast<size_t>(index.row())]);
}

QVariant GameEntityModel::data(const QModelIndex& index, int role) const
{
    const auto entry = EntryAt(index);
    if (!entry)
    {
        return {};
    }
    switch (role)
    {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case NameRole:
            return QString::fromStdString(entry->entity->name);
        case UuidRole:
            return QString::fromStdString(Core::GuidGenerator::GUIDToString(entry->uuid));
        default:
            return {};
    }
}

bool GameEntityModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Roles other than EditRole end up as no entry and are refused by the same test as a bad
    // index.
    const auto entry = role == Qt::EditRole ? EntryAt(index) : std::nullopt;
    const QString name = value.toString().trimmed();
    if (!entry || name.isEmpty())
    {
        return false;
    }
    // Pushing runs the rename and moves the stack's index; the handler connected in the
    // constructor then emits dataChanged, so none is emitted here.
    m_undoStack.push(new RenameEntityCommand(m_undoStack, entry->uuid, name.toStdString()));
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
