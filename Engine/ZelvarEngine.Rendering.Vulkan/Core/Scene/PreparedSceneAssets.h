// What a context prepared a scene's draws from: each mesh's GPU copy, and each entity's renderer
// and ray-tracing component with their materials. A mesh re-imported since has another copy (or
// none yet), and an inspector or a recompiled shader may give an entity another component or
// material; the context still draws what it prepared, which stays valid, and prepares again to
// draw what the scene now holds.
#pragma once

#include "Core/GPUAssets/VulkanAssetManager.h"

#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class PreparedSceneAssets
{
public:
    void Capture(const Scene& scene, const VulkanAssetManager& assets);
    // Whether anything captured was replaced. Mesh copies are only compared when the asset
    // manager released a mesh since the last look.
    bool AnyReplaced(const Scene& scene, const VulkanAssetManager& assets);

private:
    struct EntityParts
    {
        std::shared_ptr<const GameEntity> entity;
        const Renderer* renderer = nullptr;
        const Material* rendererMaterial = nullptr;
        const RayTracingComponent* rayTracing = nullptr;
        const Material* rayTracingMaterial = nullptr;
        bool operator==(const EntityParts&) const = default;
    };
    static EntityParts PartsOf(std::shared_ptr<const GameEntity> entity);

    uint64_t m_releaseCount = 0;
    std::vector<std::pair<std::shared_ptr<const Mesh>, std::shared_ptr<const GPUMeshController>>>
        m_meshCopies;
    std::vector<EntityParts> m_entities;
    const Material* m_globalMaterial = nullptr;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
