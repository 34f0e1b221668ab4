// Asset files dragged from the browser onto the scene (the scene view or the hierarchy): a model
// becomes new entities with mesh renderers, one per mesh of the model; a material goes to an
// entity, into its renderer, or into its ray-tracing component when it is a ray-tracing material.
// Each drop is one undo step.
#pragma once

#include <ZelvarEngine/Math/Vector3.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <functional>
#include <memory>
#include <optional>

class QDropEvent;
class QEvent;
class QMimeData;

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

namespace EntityAssetDrops
{
enum class Kind
{
    None,
    Model,
    Material,
};

// What the drag carries: a model or a material the project loaded, or nothing the scene takes.
Kind KindOf(const QMimeData& data);

// Adds an entity for each mesh of the dragged model at `position`, named after the meshes apart
// from the scene's entities, as one step "Add <model>", and chooses them. False, logged, when the
// drag holds no loaded model.
bool AddModel(SceneUndoStack& undoStack, const QMimeData& data, const ZelvarEngine::Vector3& position);

// Gives `entity` the dragged material as one step "Assign <material> to <entity>". False, logged,
// when the drag holds no loaded material or the entity has no component to take it.
bool AssignMaterial(SceneUndoStack& undoStack, const QMimeData& data,
                    const std::shared_ptr<ZelvarEngine::GameEntity>& entity);

// Where a drag over a panel would go: the entity under the pointer, which takes a material, and
// the place a model goes; either may be missing.
struct DropSpot
{
    std::shared_ptr<ZelvarEngine::GameEntity> entity;
    std::optional<ZelvarEngine::Vector3> place;
};

// Answers a drag-enter, drag-move or drop event by what the spot under the pointer takes, and
// drops there; false for any other event.
bool Handle(QEvent& event, SceneUndoStack& undoStack,
            const std::function<DropSpot(const QDropEvent&)>& spotOf);
}  // namespace EntityAssetDrops
}  // namespace ZelvarEditor::GUI::QT
