/*
 * Looks up the meshes that entities carry in their renderers and ray-tracing components, and
 * builds on that lookup to upload them in one batch or to watch their GPU copies.
 * CollectSceneMeshes is the shared step: both the upload and PreparedMeshCopies take their meshes
 * from it.
 */
#include "Core/Scene/SceneMeshes.h"

#include <algorithm>
#include <optional>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// The mesh (possibly empty) of a renderer kind that carries one; nothing for other kinds.
std::optional<std::shared_ptr<Mesh>> RendererMesh(const Renderer* renderer)
{
    if (const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer))
    {
        return meshRenderer->mesh;
    }
    if (const auto* reflectionRenderer = dynamic_cast<const GBufferRTReflectionRenderer*>(renderer))
    {
        return reflectionRenderer->mesh;
    }
    return std::nullopt;
}
}  // namespace

std::shared_ptr<Mesh> GetEntityMesh(const GameEntity& entity)
{
    // A renderer that carries a mesh decides even when its mesh is null: the ray-tracing component
    // is then not consulted.
    if (std::optional<std::shared_ptr<Mesh>> mesh = RendererMesh(entity.renderer.get()))
    {
        return *mesh;
    }
    return entity.rayTracingComponent ? entity.rayTracingComponent->mesh : nullptr;
}

// The set orders meshes by address, so the result does not follow scene order.
std::set<std::shared_ptr<Mesh>> CollectSceneMeshes(const std::vector<std::shared_ptr<GameEntity>>& entities)
{
    std::set<std::shared_ptr<Mesh>> meshes;
    for (const std::shared_ptr<GameEntity>& entity : entities)
    {
        if (!entity)
        {
            continue;
        }
        if (std::optional<std::shared_ptr<Mesh>> mesh = RendererMesh(entity->renderer.get()); mesh && *mesh)
        {
            meshes.insert(std::move(*mesh));
        }
        // Unlike in GetEntityMesh, the component's mesh is taken as well as the renderer's, so one
        // entity can contribute two.
        if (entity->rayTracingComponent && entity->rayTracingComponent->mesh)
        {
            meshes.insert(entity->rayTracingComponent->mesh);
        }
    }
    return meshes;
}

void UploadSceneMeshes(GPUAssetManager& assetManager,
                       const std::vector<std::shared_ptr<GameEntity>>& entities)
{
    const std::set<std::shared_ptr<Mesh>> meshes = CollectSceneMeshes(entities);
    assetManager.UploadMeshes({meshes.begin(), meshes.end()});
}

void PreparedMeshCopies::Capture(const std::vector<std::shared_ptr<GameEntity>>& entities,
                                 const VulkanAssetManager& assets)
{
    m_releaseCount = assets.GetMeshReleaseCount();
    m_copies.clear();
    for (const std::shared_ptr<Mesh>& mesh : CollectSceneMeshes(entities))
    {
        // The shared pointer keeps the old copy alive, so a new copy cannot reuse its address and
        // pass for it.
        m_copies.emplace_back(mesh, mesh->GetGPUHandle());
    }
}

bool PreparedMeshCopies::AnyReplaced(const VulkanAssetManager& assets)
{
    if (assets.GetMeshReleaseCount() == m_releaseCount)
    {
        return false;
    }
    // Updating the count first means a later call returns false until another mesh is released,
    // even if this one returned true.
    m_releaseCount = assets.GetMeshReleaseCount();
    return std::ranges::any_of(m_copies,
                               [](const auto& copy) { return copy.first->GetGPUHandle() != copy.second; });
}
}  // namespace ZelvarEngine::Rendering::Vulkan
