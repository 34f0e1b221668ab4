#include "SceneUndoStack.h"

#include <ZelvarEditor/EngineApplication.h>

namespace ZelvarEditor::GUI::QT
{
SceneCommand::SceneCommand(SceneUndoStack& stack, const QString& text) : QUndoCommand(text), m_stack(stack) {}

void SceneCommand::redo()
{
    m_stack.m_applying = true;
    Apply();
    m_stack.m_applying = false;
}

void SceneCommand::undo()
{
    m_stack.m_applying = true;
    Revert();
    m_stack.m_applying = false;
}

SceneUndoStack::SceneUndoStack(QObject* parent) : QUndoStack(parent)
{
    const auto sceneManager = Core::GetSceneManager();
    if (!sceneManager)
    {
        return;  // no editor core: nothing to follow
    }
    m_sceneLoadedSubscription = {
        sceneManager, sceneManager->RegisterSceneLoadedCallback([this](const auto& /*scene*/) { clear(); }),
        &Core::EngineSceneManager::UnregisterSceneLoadedCallback};
    m_sceneStatusSubscription = {
        sceneManager, sceneManager->RegisterSceneStatusChangedCallback([this] { OnSceneStatusChanged(); }),
        &Core::EngineSceneManager::UnregisterSceneStatusChangedCallback};
    connect(this, &QUndoStack::cleanChanged, this,
            [](bool clean)
            {
                const auto scenes = Core::GetSceneManager();
                if (clean && scenes->HasUnsavedChanges())
                {
                    scenes->MarkSceneUnchanged();
                }
            });
}

void SceneUndoStack::PushShownEdit(QUndoCommand* command)
{
    m_pushingShownEdit = true;
    push(command);
    m_pushingShownEdit = false;
}

void SceneUndoStack::OnSceneStatusChanged()
{
    if (m_applying)
    {
        return;
    }
    if (!Core::GetSceneManager()->HasUnsavedChanges())
    {
        setClean();  // saved
    }
    else if (isClean())
    {
        // An edit the stack does not hold: no state on the stack matches the saved file any more.
        resetClean();
    }
}
}  // namespace ZelvarEditor::GUI::QT
