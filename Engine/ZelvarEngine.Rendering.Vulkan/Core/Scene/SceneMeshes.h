// Which mesh an entity draws with, uploading the meshes of a set of entities at once, and
// noticing when one of them got a new GPU copy.
#pragma once

#include "Core/GPUAssets/VulkanAssetManager.h"

#include <ZelvarEngine/Scene/GameEntity.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
// A mesh or reflection renderer's mesh; otherwise the ray-tracing component's mesh; or none.
std::shared_ptr<Mesh> GetEntityMesh(const GameEntity& entity);

// Every renderer mesh and ray-tracing-component mesh of `entities`, each once.
std::set<std::shared_ptr<Mesh>> CollectSceneMeshes(const std::vector<std::shared_ptr<GameEntity>>& entities);

// Uploads, in one batch, every renderer mesh and ray-tracing-component mesh of `entities`.
void UploadSceneMeshes(GPUAssetManager& assetManager,
                       const std::vector<std::shared_ptr<GameEntity>>& entities);

// The GPU copy each mesh of a scene had when a context prepared it. A mesh re-imported since has
// another copy (or none yet); the context still draws the old one, which stays valid, and must
// prepare again to draw the new one.
class PreparedMeshCopies
{
public:
    void Capture(const std::vector<std::shared_ptr<GameEntity>>& entities, const VulkanAssetManager& assets);
    // Whether a captured mesh's copy was replaced; only looks when the asset manager released a
    // mesh since the last look.
    bool AnyReplaced(const VulkanAssetManager& assets);

private:
    uint64_t m_releaseCount = 0;
    std::vector<std::pair<std::shared_ptr<const Mesh>, std::shared_ptr<const GPUMeshController>>> m_copies;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
