// What a scene's pipelines were built from: the entities in order, the mesh each draws and
// that mesh's GPU handle, the material and its program. A frame whose state equals the
// state of the last build needs no rebuild.
#pragma once

#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
struct SceneDrawState
{
    struct EntityDraw
    {
        const GameEntity* entity = nullptr;
        const Mesh* mesh = nullptr;
        const GPUMeshController* meshHandle = nullptr;
        bool operator==(const EntityDraw&) const = default;
    };

    std::vector<EntityDraw> entities;
    const Material* material = nullptr;
    const ShaderProgram* program = nullptr;

    bool operator==(const SceneDrawState&) const = default;
};

SceneDrawState CaptureSceneDrawState(const std::vector<std::shared_ptr<GameEntity>>& entities,
                                     const std::shared_ptr<Material>& material);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
