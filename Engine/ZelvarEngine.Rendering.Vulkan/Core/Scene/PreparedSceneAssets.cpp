/*
 * Takes a snapshot of the objects a scene's draws depend on and later compares it with what the
 * entities and meshes hold now. Capture fills the snapshot and AnyReplaced reads it, both using
 * PartsOf so that the two sides are gathered alike.
 */
#include "Core/Scene/PreparedSceneAssets.h"

#include "Core/Scene/SceneMeshes.h"

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan
{
// Components and materials are compared by address, so a material edited in place does not count
// as replaced. A null entity leaves every part null and stays equal to itself.
PreparedSceneAssets::EntityParts PreparedSceneAssets::PartsOf(std::shared_ptr<const GameEntity> entity)
{
    EntityParts parts{.entity = std::move(entity)};
    const GameEntity* const entityPtr = parts.entity.get();
    if (entityPtr != nullptr && entityPtr->renderer)
    {
        parts.renderer = entityPtr->renderer.get();
        parts.rendererMaterial = entityPtr->renderer->material.get();
    }
    if (entityPtr != nullptr && entityPtr->rayTracingComponent)
    {
        parts.rayTracing = entityPtr->rayTracingComponent.get();
        parts.rayTracingMaterial = entityPtr->rayTracingComponent->material.get();
    }
    return parts;
}

void PreparedSceneAssets::Capture(const Scene& scene, const VulkanAssetManager& assets)
{
    m_releaseCount = assets.GetMeshReleaseCount();
    m_meshCopies.clear();
    for (const std::shared_ptr<Mesh>& mesh : CollectSceneMeshes(scene.entities))
    {
        m_meshCopies.emplace_back(mesh, mesh->GetGPUHandle());
    }
    m_entities.clear();
    m_entities.reserve(scene.entities.size());
    for (const std::shared_ptr<GameEntity>& entity : scene.entities)
    {
        m_entities.push_back(PartsOf(entity));
    }
    m_globalMaterial = scene.globalRayTracingMaterial.get();
}

bool PreparedSceneAssets::AnyReplaced(const Scene& scene, const VulkanAssetManager& assets)
{
    if (scene.globalRayTracingMaterial.get() != m_globalMaterial)
    {
        return true;
    }
    // The captured entities, in order: a context draws the list it was prepared with.
    for (const EntityParts& parts : m_entities)
    {
        // Reads the held entity's present components; entities added to or removed from the scene
        // since are not noticed here.
        if (!(PartsOf(parts.entity) == parts))
        {
            return true;
        }
    }
    if (assets.GetMeshReleaseCount() == m_releaseCount)
    {
        return false;
    }
    // Stored before the comparison, so a replaced mesh is reported once per change of the count: a
    // caller has to act on true, as the next call may return false.
    m_releaseCount = assets.GetMeshReleaseCount();
    return std::ranges::any_of(m_meshCopies,
                               [](const auto& copy) { return copy.first->GetGPUHandle() != copy.second; });
}
}  // namespace ZelvarEngine::Rendering::Vulkan
