/*
 * Runs one of two stored functions for redo and undo, then reports the scene edit.
 */
#include "ValueEditCommand.h"

#include "SceneEdit.h"

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Qt offers commands for merging only when their ids are equal, which is what makes the cast in
// mergeWith valid; another command class on the same stack must not return this number.
constexpr int kValueEditCommandId = 1;
}  // namespace

ValueEditCommand::ValueEditCommand(SceneUndoStack& stack, const QString& text, std::function<void()> revert,
                                   std::function<void()> apply, int edit)
    : SceneCommand(stack, text), m_revert(std::move(revert)), m_apply(std::move(apply)), m_edit(edit)
{
}

int ValueEditCommand::NewEdit()
{
    // The first number given out is 1, so an edit number of 0 belongs to no edit.
    static int lastEdit = 0;
    return ++lastEdit;
}

int ValueEditCommand::id() const
{
    return kValueEditCommandId;
}

bool ValueEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* edit = static_cast<const ValueEditCommand*>(other);
    if (edit->m_edit != m_edit)
    {
        return false;
    }
    // Takes the newer value but keeps its own revert: 1 to 2 merged with 2 to 5 redoes to 5 and
    // undoes to 1.
    m_apply = edit->m_apply;
    return true;
}

void ValueEditCommand::Apply()
{
    m_apply();
    ShowSceneEdit();
}

void ValueEditCommand::Revert()
{
    m_revert();
    ShowSceneEdit();
}
}  // namespace ZelvarEditor::GUI::QT
