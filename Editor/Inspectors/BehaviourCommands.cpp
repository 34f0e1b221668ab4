/*
 * Runs adding and removing through the same two list operations: Apply and Revert each pick Insert
 * or Take by kind, and both operations end by showing the scene edit.
 */
#include "BehaviourCommands.h"

#include "SceneEdit.h"

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
BehaviourListCommand::BehaviourListCommand(SceneUndoStack& stack, Kind kind, const QString& typeName,
                                           std::shared_ptr<ZelvarEngine::Scene> scene,
                                           std::shared_ptr<ZelvarEngine::Behaviour> behaviour, size_t index)
    : SceneCommand(
          stack, (kind == Kind::Add ? QStringLiteral("Add %1") : QStringLiteral("Remove %1")).arg(typeName)),
      m_kind(kind),
      m_scene(std::move(scene)),
      m_behaviour(std::move(behaviour)),
      m_index(index)
{
}

void BehaviourListCommand::Apply()
{
    m_kind == Kind::Add ? Insert() : Take();
}

void BehaviourListCommand::Revert()
{
    m_kind == Kind::Add ? Take() : Insert();
}

void BehaviourListCommand::Insert()
{
    auto& behaviours = m_scene->behaviours;
    // The index is capped at the list's size: a behaviour meant for place 5 goes to the end of a
    // list of 3.
    behaviours.insert(behaviours.begin() + static_cast<std::ptrdiff_t>(std::min(m_index, behaviours.size())),
                      m_behaviour);
    ShowSceneEdit();
}

void BehaviourListCommand::Take()
{
    // Found by pointer, not by index, so a shifted place does not matter; an absent behaviour
    // changes nothing.
    std::erase(m_scene->behaviours, m_behaviour);
    ShowSceneEdit();
}
}  // namespace ZelvarEditor::GUI::QT
