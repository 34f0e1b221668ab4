/*
 * Passes an edit on to the scene manager; without one, the call does nothing.
 */
#include "SceneEdit.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>

namespace ZelvarEditor::GUI::QT
{
void ShowSceneEdit()
{
    if (const auto scenes = Core::GetSceneManager())
    {
        scenes->MarkSceneChanged();
        scenes->RequestRender();
    }
}
}  // namespace ZelvarEditor::GUI::QT
