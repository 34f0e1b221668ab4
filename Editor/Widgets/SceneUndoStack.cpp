#include "SceneUndoStack.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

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
    connect(this, &QUndoStack::cleanChanged, this, &SceneUndoStack::OnCleanChanged);
    if (!sceneManager->HasUnsavedChanges())
    {
        m_savedScene = sceneManager->WriteCurrentScene().ToString();
    }
}

SceneUndoStack::~SceneUndoStack()
{
    // The base class clears the stack as it goes, which would announce a new index and clean state
    // to this object's slots and to panels that may be half destroyed themselves (a panel's own
    // stack goes with the panel's children).
    blockSignals(true);
}

void SceneUndoStack::OnCleanChanged(bool clean)
{
    const auto scenes = Core::GetSceneManager();
    if (!clean || !scenes->HasUnsavedChanges())
    {
        return;
    }
    // A step may change more than it puts back (a run moving what its state does not hold): the
    // scene is unchanged only when it would be written as it was saved.
    if (scenes->WriteCurrentScene().ToString() == m_savedScene)
    {
        scenes->MarkSceneUnchanged();
    }
    else
    {
        ZelvarEngine::Logger::LogWarning(
            "The scene is not as it was saved after this undo or redo; it keeps its unsaved changes.");
        resetClean();
    }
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
    const auto scenes = Core::GetSceneManager();
    if (!scenes->HasUnsavedChanges())
    {
        setClean();  // saved
        m_savedScene = scenes->WriteCurrentScene().ToString();
    }
    else if (isClean())
    {
        // An edit the stack does not hold: no state on the stack matches the saved file any more.
        resetClean();
    }
}

SceneUndoStack* StackForPanel(SceneUndoStack* shared, QObject* panel)
{
    return shared != nullptr ? shared : new SceneUndoStack(panel);
}
}  // namespace ZelvarEditor::GUI::QT
