/*
 * Takes a snapshot of the objects a scene draws with, to be compared with a later one.
 */
#include "Rasterization/SceneDrawState.h"

#include "Core/Scene/SceneMeshes.h"

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
SceneDrawState CaptureSceneDrawState(const std::vector<std::shared_ptr<GameEntity>>& entities,
                                     const std::shared_ptr<Material>& material)
{
    SceneDrawState state;
    state.entities.reserve(entities.size());
    for (const std::shared_ptr<GameEntity>& entity : entities)
    {
        // A null entity or one without a mesh still gets an entry, so entries match the entity
        // list position by position and a reordering counts as a change.
        const std::shared_ptr<Mesh> mesh = entity ? GetEntityMesh(*entity) : nullptr;
        state.entities.push_back({entity, mesh, mesh ? mesh->GetGPUHandle() : nullptr});
    }
    state.material = material;
    state.program = material ? material->program : nullptr;
    return state;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
