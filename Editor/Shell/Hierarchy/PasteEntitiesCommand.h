// Copies of entities, with the behaviours that drive them, put into the open scene as one step;
// undone they leave, redone they return under the same UUIDs.
#pragma once

#include "SceneUndoStack.h"

#include <ZelvarEditor/EngineSceneManager.h>

#include <ZelvarEngine/Core/Guid.h>

#include <vector>

namespace ZelvarEditor::GUI::QT
{
class PasteEntitiesCommand : public SceneCommand
{
public:
    // `text` names the step ("Paste Crate (1)", "Duplicate Crate").
    PasteEntitiesCommand(SceneUndoStack& stack, const QString& text, Core::EntityCopies copies);

    // The copies' name when there is one, else their count ("3 entities").
    static QString Names(const Core::EntityCopies& copies);

    // The copies' UUIDs in the scene once the command was pushed, in the copies' order.
    const std::vector<ZelvarEngine::Guid>& GetUuids() const { return m_uuids; }

protected:
    void Apply() override;
    void Revert() override;

private:
    Core::EntityCopies m_copies;
    std::vector<ZelvarEngine::Guid> m_uuids;
};

// Pushes `command` onto `stack`, then chooses the entities it added, the first as the primary one.
void PushAndChoose(SceneUndoStack& stack, PasteEntitiesCommand* command);
}  // namespace ZelvarEditor::GUI::QT
