// A game run's changes to the scene as one undoable step "Run": undone, the scene's transforms
// and material values return to how they were before the run; redone, to how the run left them.
#pragma once

#include "SceneRunState.h"
#include "SceneUndoStack.h"

namespace ZelvarEditor::GUI::QT
{
class RunCommand : public SceneCommand
{
public:
    RunCommand(SceneUndoStack& stack, SceneRunState before, SceneRunState after);

protected:
    void Apply() override;
    void Revert() override;

private:
    // Puts `state` back and tells the editor the scene changed.
    static void Show(const SceneRunState& state);

    SceneRunState m_before;
    SceneRunState m_after;
};
}  // namespace ZelvarEditor::GUI::QT
