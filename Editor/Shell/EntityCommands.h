// The hierarchy's edits as undoable commands: adding, deleting and renaming an entity.
#pragma once

#include "SceneUndoStack.h"

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <memory>
#include <string>

namespace ZelvarEditor::GUI::QT
{
// Adds `entity` to the open scene; undone, it leaves, and redone it returns under the same UUID.
class AddEntityCommand : public SceneCommand
{
public:
    AddEntityCommand(SceneUndoStack& stack, std::shared_ptr<ZelvarEngine::GameEntity> entity);

protected:
    void Apply() override;
    void Revert() override;

private:
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    ZelvarEngine::Guid m_uuid;
    size_t m_index = 0;
};

// Takes the entity out of the open scene with its components; undone, it returns to its place
// under its UUID.
class DeleteEntityCommand : public SceneCommand
{
public:
    DeleteEntityCommand(SceneUndoStack& stack, const ZelvarEngine::Guid& uuid);

protected:
    void Apply() override;
    void Revert() override;

private:
    ZelvarEngine::Guid m_uuid;
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    size_t m_index = 0;
};

class RenameEntityCommand : public SceneCommand
{
public:
    RenameEntityCommand(SceneUndoStack& stack, const ZelvarEngine::Guid& uuid, std::string name);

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
