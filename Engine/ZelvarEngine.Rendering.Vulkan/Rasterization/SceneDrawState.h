// What a scene's pipelines were built from: the entities in order, the mesh each draws and
// that mesh's GPU handle, the material and its program. A frame whose state equals the
// state of the last build needs no rebuild. The state holds its objects, so a new object can
// never reuse the address of one it remembers and pass for it.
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
        std::shared_ptr<const GameEntity> entity;
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<const GPUMeshController> meshHandle;
        bool operator==(const EntityDraw&) const = default;
    };

    std::vector<EntityDraw> entities;
    std::shared_ptr<const Material> material;
    std::shared_ptr<const ShaderProgram> program;

    bool operator==(const SceneDrawState&) const = default;
};

SceneDrawState CaptureSceneDrawState(const std::vector<std::shared_ptr<GameEntity>>& entities,
                                     const std::shared_ptr<Material>& material);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
