// The open scene's undo stack: cleared when another scene loads, marked clean when the scene is
// saved, and clearing the scene's unsaved-changes mark when undo or redo returns to the saved state
// with the scene as it was saved.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QUndoCommand>
#include <QUndoStack>

#include <functional>

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

// A scene edit that can be undone. Subclasses apply it in Apply and revert it in Revert; the
// stack knows while one of them runs, so the scene's changed mark is read as the command's own.
class SceneCommand : public QUndoCommand
{
public:
    SceneCommand(SceneUndoStack& stack, const QString& text);

    void redo() final;
    void undo() final;

    // Whether Revert puts back exactly what Apply changed (and Apply again what Revert did), so
    // that undo and redo back to the saved state leave the scene as it was saved.
    virtual bool RestoresExactly() const { return false; }

protected:
    virtual void Apply() = 0;
    virtual void Revert() = 0;

private:
    SceneUndoStack& m_stack;
};

class SceneUndoStack : public QUndoStack
{
    Q_OBJECT

public:
    explicit SceneUndoStack(QObject* parent = nullptr);
    // Falls silent first: the base class clears the stack as it goes.
    ~SceneUndoStack() override;

    // Pushes an edit that the field making it already shows (a typed value, a dragged label).
    // Panels that show the scene again after every step leave their fields alone while it is
    // pushed: rebuilding them would take the field from under the user's typing or drag.
    void PushShownEdit(QUndoCommand* command);
    bool IsPushingShownEdit() const { return m_pushingShownEdit; }

private:
    friend class SceneCommand;

    void OnSceneStatusChanged();
    // Runs a command's step, noting whether the scene must be compared with its saved state when
    // the stack comes back to that state.
    void RunStep(const SceneCommand& command, const std::function<void()>& step);
    // Whether the scene was marked changed since this stack's last step.
    bool EditedOutsideSteps() const;
    // Takes the saved state: the scene as it is now.
    void TakeSavedScene();
    // Back at the saved state: clears the scene's changed mark when the scene is as it was saved.
    void OnCleanChanged(bool clean);

    // Set while a command applies or reverts its edit.
    bool m_applying = false;
    bool m_pushingShownEdit = false;
    // Set while this stack clears the scene's changed mark on coming back to the saved state.
    bool m_clearingChangedMark = false;
    // The open scene as written when it was last opened or saved.
    ZelvarEngine::SerializationStream m_savedScene;
    // The scene manager's change count after the last step this stack ran.
    uint64_t m_changeCountAfterStep = 0;
    // Set when, since the scene was opened or saved, a step that may not restore exactly ran or
    // the scene changed outside this stack's steps: only a comparison then tells whether the
    // saved state is back.
    bool m_mustCompare = false;
    Core::CallbackSubscription m_sceneLoadedSubscription;
    Core::CallbackSubscription m_sceneStatusSubscription;
};

// The stack a panel puts its edits on: `shared` (the open scene's), or a stack of the panel's own
// when it was built without one, so that every edit takes the same path.
SceneUndoStack* StackForPanel(SceneUndoStack* shared, QObject* panel);
}  // namespace ZelvarEditor::GUI::QT
