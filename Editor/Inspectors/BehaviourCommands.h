// Adding a behaviour to the open scene or removing one from it as one undoable step ("Add Entity
// Rotator", "Remove Entity Rotator"); the undo does the opposite with the same behaviour object at
// the same place in the scene's list.
#pragma once

#include "SceneUndoStack.h"

#include <ZelvarEngine/Scene/Behaviour.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
class BehaviourListCommand : public SceneCommand
{
public:
    enum class Kind
    {
        Add,
        Remove
    };

    // `index` is the behaviour's place in the scene's list: where it goes or where it is.
    BehaviourListCommand(SceneUndoStack& stack, Kind kind, const QString& typeName,
                         std::shared_ptr<ZelvarEngine::Scene> scene,
                         std::shared_ptr<ZelvarEngine::Behaviour> behaviour, size_t index);

protected:
    void Apply() override;
    void Revert() override;

private:
    void Insert();
    void Take();

    Kind m_kind;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    std::shared_ptr<ZelvarEngine::Behaviour> m_behaviour;
    size_t m_index;
};
}  // namespace ZelvarEditor::GUI::QT
