// Giving an entity a component (a renderer, a ray-tracing component) or taking it away as one
// undoable step; the undo puts back the very object the entity had before.
#pragma once

#include "SceneEdit.h"
#include "SceneUndoStack.h"

#include <ZelvarEngine/Scene/GameEntity.h>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
template <class Component>
class ReplaceComponentCommand : public SceneCommand
{
public:
    using Slot = std::shared_ptr<Component> ZelvarEngine::GameEntity::*;

    // Puts `component` (null: none) into the entity's `slot`.
    ReplaceComponentCommand(SceneUndoStack& stack, const QString& text,
                            std::shared_ptr<ZelvarEngine::GameEntity> entity, Slot slot,
                            std::shared_ptr<Component> component)
        : SceneCommand(stack, text),
          m_entity(std::move(entity)),
          m_slot(slot),
          m_before((*m_entity).*slot),
          m_after(std::move(component))
    {
    }

protected:
    void Apply() override { Set(m_after); }
    void Revert() override { Set(m_before); }

private:
    void Set(const std::shared_ptr<Component>& component)
    {
        (*m_entity).*m_slot = component;
        ShowSceneEdit();
    }

    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    Slot m_slot;
    std::shared_ptr<Component> m_before;
    std::shared_ptr<Component> m_after;
};
}  // namespace ZelvarEditor::GUI::QT
