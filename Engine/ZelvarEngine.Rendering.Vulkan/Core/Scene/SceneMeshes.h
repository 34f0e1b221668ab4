// Which mesh an entity draws with, and uploading the meshes of a set of entities at once.
#pragma once

#include "Core/GPUAssets/VulkanAssetManager.h"

#include <ZelvarEngine/Scene/GameEntity.h>

#include <memory>
#include <set>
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
}  // namespace ZelvarEngine::Rendering::Vulkan
