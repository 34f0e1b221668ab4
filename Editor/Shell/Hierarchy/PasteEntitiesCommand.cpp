/*
 * Adds a set of copied entities and their behaviours to the scene as one step. The first Apply
 * lets the scene assign UUIDs, and later ones restore the same entities under them, so m_uuids
 * runs parallel to the copied entities. PushAndChoose pushes a command and then selects what it
 * added.
 */
#include "PasteEntitiesCommand.h"

#include <ZelvarEditor/EngineApplication.h>

#include <utility>

namespace ZelvarEditor::GUI::QT
{
QString PasteEntitiesCommand::Names(const Core::EntityCopies& copies)
{
    return copies.entities.size() == 1 ? QString::fromStdString(copies.entities.front()->name)
                                       : QStringLiteral("%1 entities").arg(copies.entities.size());
}

PasteEntitiesCommand::PasteEntitiesCommand(SceneUndoStack& stack, const QString& text,
                                           Core::EntityCopies copies)
    : SceneCommand(stack, text), m_copies(std::move(copies))
{
}

void PasteEntitiesCommand::Apply()
{
    const auto scenes = Core::GetSceneManager();
    // Taken before the loop, because the first push_back makes m_uuids non-empty and would send
    // the second entity down the restore path.
    const bool first = m_uuids.empty();
    for (size_t i = 0; i < m_copies.entities.size(); ++i)
    {
        if (first)
        {
            m_uuids.push_back(scenes->AddEntity(m_copies.entities[i]));
        }
        else
        {
            // The current entity count is the index past the end, so each restored entity is
            // appended and the copies keep their order.
            scenes->RestoreEntity(m_copies.entities[i], m_uuids[i],
                                  scenes->GetCurrentScene()->entities.size());
        }
    }
    auto& behaviours = scenes->GetCurrentScene()->behaviours;
    behaviours.insert(behaviours.end(), m_copies.behaviours.begin(), m_copies.behaviours.end());
    scenes->RequestRender();
}

void PasteEntitiesCommand::Revert()
{
    const auto scenes = Core::GetSceneManager();
    // Behaviours leave before the entities that were added with them.
    for (const auto& behaviour : m_copies.behaviours)
    {
        scenes->RemoveBehaviour(behaviour);
    }
    for (const ZelvarEngine::Guid& uuid : m_uuids)
    {
        scenes->RemoveEntity(uuid);
    }
    scenes->RequestRender();
}

void PushAndChoose(SceneUndoStack& stack, PasteEntitiesCommand* command)
{
    // The push must come first: the UUIDs read below exist only once Apply has run.
    stack.push(command);
    std::vector<std::string> added;
    // Walked backwards, so the last entity pasted comes first in the selection.
    for (auto uuid = command->GetUuids().rbegin(); uuid != command->GetUuids().rend(); ++uuid)
    {
        added.push_back(Core::Selection::OfEntity(*uuid));
    }
    Core::GetSelectionManager()->SetSelectedObjects(added);
}
}  // namespace ZelvarEditor::GUI::QT
