// A transform edit of an entity in the inspector as one undoable step "Move <entity name>": the
// changes of one typed value or one label drag merge into a single command.
#pragma once

#include "SceneUndoStack.h"

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
class MoveEntityCommand : public SceneCommand
{
public:
    // `edit` names the field edit the change belongs to (see NewEdit); changes of one edit merge.
    MoveEntityCommand(SceneUndoStack& stack, const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                      const ZelvarEngine::Transform& before, const ZelvarEngine::Transform& after, int edit);

    // A number no edit had before.
    static int NewEdit();

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void Apply() override;
    void Revert() override;

private:
    void Show(const ZelvarEngine::Transform& value);

    std::shared_ptr<ZelvarEngine::Transform> m_transform;
    ZelvarEngine::Transform m_before;
    ZelvarEngine::Transform m_after;
    int m_edit;
};
}  // namespace ZelvarEditor::GUI::QT
