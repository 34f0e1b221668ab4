// An inspector's edit of one value of the open scene as one undoable step ("Move Red Sphere",
// "Edit Intensity of Point Light 0"): it keeps the value before and after and the function that
// writes a value into the scene object. That function holds the object, so undo and redo reach the
// very object that was edited. The changes of one field edit (a typed value, a label drag) merge.
#pragma once

#include "SceneUndoStack.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
class ValueEditCommand : public SceneCommand
{
public:
    // Writes `after` when pushed and `before` when undone; `edit` names the field edit the change
    // belongs to (see NewEdit), and changes of one edit merge into one step.
    template <class Value>
    static ValueEditCommand* Create(SceneUndoStack& stack, const QString& text, Value before, Value after,
                                    std::type_identity_t<std::function<void(const Value&)>> write, int edit)
    {
        return new ValueEditCommand(
            stack, text, [write, before = std::move(before)] { write(before); },
            [write, after = std::move(after)] { write(after); }, edit);
    }

    // A number no edit had before.
    static int NewEdit();

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    // Undo writes the value read before the edit.
    bool RestoresExactly() const override { return true; }

protected:
    void Apply() override;
    void Revert() override;

private:
    ValueEditCommand(SceneUndoStack& stack, const QString& text, std::function<void()> revert,
                     std::function<void()> apply, int edit);

    std::function<void()> m_revert;
    std::function<void()> m_apply;
    int m_edit;
};
}  // namespace ZelvarEditor::GUI::QT
