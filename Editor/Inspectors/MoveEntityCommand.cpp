/*
 * Stores the whole transform from before and after an edit and writes one or the other into the
 * transform object shared with the entity. While a field edit goes on, its later commands fold
 * into the first one, so a single undo returns to where the edit began.
 */
#include "MoveEntityCommand.h"

#include "SceneEdit.h"

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int kMoveEntityCommandId = 1;
}  // namespace

MoveEntityCommand::MoveEntityCommand(SceneUndoStack& stack,
                                     const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                                     const ZelvarEngine::Transform& before,
                                     const ZelvarEngine::Transform& after, int edit)
    : SceneCommand(stack, QStringLiteral("Move %1").arg(QString::fromStdString(entity->name))),
      m_transform(entity->transform),
      m_before(before),
      m_after(after),
      m_edit(edit)
{
}

int MoveEntityCommand::NewEdit()
{
    static int lastEdit = 0;
    return ++lastEdit;
}

int MoveEntityCommand::id() const
{
    return kMoveEntityCommandId;
}

bool MoveEntityCommand::mergeWith(const QUndoCommand* other)
{
    // Qt calls this only for commands with equal ids, so the cast relies on no other command class
    // on the stack returning this id.
    const auto* move = static_cast<const MoveEntityCommand*>(other);
    if (move->m_transform != m_transform || move->m_edit != m_edit)
    {
        return false;
    }
    // Only the end value is taken over: x from 1 to 2 followed by 2 to 3 becomes 1 to 3.
    m_after = move->m_after;
    return true;
}

void MoveEntityCommand::Apply()
{
    Show(m_after);
}

void MoveEntityCommand::Revert()
{
    Show(m_before);
}

void MoveEntityCommand::Show(const ZelvarEngine::Transform& value)
{
    *m_transform = value;
    ShowSceneEdit();
}
}  // namespace ZelvarEditor::GUI::QT
