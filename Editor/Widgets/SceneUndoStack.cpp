#include "SceneUndoStack.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

namespace ZelvarEditor::GUI::QT
{
SceneCommand::SceneCommand(SceneUndoStack& stack, const QString& text) : QUndoCommand(text), m_stack(stack) {}

void SceneCommand::redo()
{
    m_stack.RunStep(*this, [this] { Apply(); });
}

void SceneCommand::undo()
{
    m_stack.RunStep(*this, [this] { Revert(); });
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
        TakeSavedScene();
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
    // A step may change more than it puts back (a run moving what its state does not hold): then
    // the scene is unchanged only when it would be written as it was saved.
    const bool mustCompare = m_mustCompare || EditedOutsideSteps();
    if (!mustCompare || scenes->WriteCurrentScene().GetJson() == m_savedScene.GetJson())
    {
        // The saved state taken before still holds.
        m_clearingChangedMark = true;
        scenes->MarkSceneUnchanged();
        m_clearingChangedMark = false;
    }
    else
    {
        ZelvarEngine::Logger::LogWarning(
            "The scene is not as it was saved after this undo or redo; it keeps its unsaved changes.");
        resetClean();
    }
}

void SceneUndoStack::RunStep(const SceneCommand& command, const std::function<void()>& step)
{
    const auto scenes = Core::GetSceneManager();
    m_mustCompare = m_mustCompare || !command.RestoresExactly() || EditedOutsideSteps();
    m_applying = true;
    step();
    m_applying = false;
    if (scenes)
    {
        m_changeCountAfterStep = scenes->GetChangeCount();
    }
}

bool SceneUndoStack::EditedOutsideSteps() const
{
    const auto scenes = Core::GetSceneManager();
    return scenes && scenes->GetChangeCount() != m_changeCountAfterStep;
}

void SceneUndoStack::TakeSavedScene()
{
    const auto scenes = Core::GetSceneManager();
    m_savedScene = scenes->WriteCurrentScene();
    m_changeCountAfterStep = scenes->GetChangeCount();
    m_mustCompare = false;
}

void SceneUndoStack::PushShownEdit(QUndoCommand* command)
{
    m_pushingShownEdit = true;
    push(command);
    m_pushingShownEdit = false;
}

void SceneUndoStack::OnSceneStatusChanged()
{
    if (m_applying || m_clearingChangedMark)
    {
        return;
    }
    const auto scenes = Core::GetSceneManager();
    if (!scenes->HasUnsavedChanges())
    {
        setClean();  // saved
        TakeSavedScene();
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
