/*
 * Holds a scene's state from before and after a run; Apply and Revert each hand one of the two to
 * Show.
 */
#include "RunCommand.h"

#include <ZelvarEditor/EngineApplication.h>

#include <utility>

namespace ZelvarEditor::GUI::QT
{
RunCommand::RunCommand(SceneUndoStack& stack, SceneRunState before, SceneRunState after)
    : SceneCommand(stack, QStringLiteral("Run")), m_before(std::move(before)), m_after(std::move(after))
{
}

void RunCommand::Apply()
{
    Show(m_after);
}

void RunCommand::Revert()
{
    Show(m_before);
}

void RunCommand::Show(const SceneRunState& state)
{
    // Restore only writes the values back, so the change mark and the redraw are requested here,
    // once they are in place.
    state.Restore();
    const auto scenes = Core::GetSceneManager();
    scenes->MarkSceneChanged();
    scenes->RequestRender();
}
}  // namespace ZelvarEditor::GUI::QT
