// The hierarchy's edits as undoable commands: adding, deleting and renaming an entity.
#pragma once

#include "SceneUndoStack.h"

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <ZelvarEngine/Scene/Behaviour.h>

#include <memory>
#include <string>
#include <vector>

namespace ZelvarEditor::GUI::QT
{
// Adds `entity` to the open scene; undone, it leaves, and redone it returns under the same UUID.
class AddEntityCommand : public SceneCommand
{
public:
    AddEntityCommand(SceneUndoStack& stack, std::shared_ptr<ZelvarEngine::GameEntity> entity);

    // The entity's UUID once the command was pushed.
    const ZelvarEngine::Guid& GetUuid() const { return m_uuid; }

protected:
    void Apply() override;
    void Revert() override;

private:
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    ZelvarEngine::Guid m_uuid;
    size_t m_index = 0;
};

// Takes the entity out of the open scene with its components and the behaviours that drive its
// transform; undone, the entity returns to its place under its UUID and the behaviours to theirs.
class DeleteEntityCommand : public SceneCommand
{
public:
    // `verb` names the step: "Delete", or "Cut" when the entity went to the clipboard first.
    DeleteEntityCommand(SceneUndoStack& stack, const ZelvarEngine::Guid& uuid,
                        const QString& verb = QStringLiteral("Delete"));

    // A behaviour taken out of the scene with the place it had in the scene's list.
    struct PlacedBehaviour
    {
        size_t index;
        std::shared_ptr<ZelvarEngine::Behaviour> behaviour;
    };

protected:
    void Apply() override;
    void Revert() override;

private:
    ZelvarEngine::Guid m_uuid;
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    size_t m_index = 0;
    // In ascending order of place, so putting them back one by one restores the list.
    std::vector<PlacedBehaviour> m_behaviours;
};

class RenameEntityCommand : public SceneCommand
{
public:
    RenameEntityCommand(SceneUndoStack& stack, const ZelvarEngine::Guid& uuid, std::string name);

    bool RestoresExactly() const override { return true; }

protected:
    void Apply() override;
    void Revert() override;

private:
    void SetName(const std::string& name);

    ZelvarEngine::Guid m_uuid;
    std::string m_oldName;
    std::string m_newName;
};
}  // namespace ZelvarEditor::GUI::QT
