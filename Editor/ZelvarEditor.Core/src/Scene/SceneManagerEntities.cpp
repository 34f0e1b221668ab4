/*
 * Adds, removes and finds the entities of the open scene, and gives each a UUID that the entity
 * itself does not carry. Three maps hold the link: entity address to UUID, UUID to a weak pointer,
 * and transform address to UUID. IndexEntity and ForgetEntity update them for single changes.
 * Because other code may edit the scene's entity list directly, lookups first compare sizes
 * through FollowDirectChanges, and ReindexEntities rebuilds the maps when needed.
 */
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <unordered_set>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

ZelvarEngine::Guid EngineSceneManager::EnsureEntityId(const std::shared_ptr<ZelvarEngine::GameEntity>& entity)
{
    // A known entity keeps its UUID and only a new one gets a generated one, so calling this again
    // is harmless to existing links.
    const auto found = m_entityIds.find(entity.get());
    const ZelvarEngine::Guid uuid =
        found != m_entityIds.end() ? found->second : GuidGenerator::GenerateGUID();
    IndexEntity(entity, uuid);
    return uuid;
}

void EngineSceneManager::IndexEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                                     const ZelvarEngine::Guid& uuid)
{
    m_entityIds[entity.get()] = uuid;
    m_entitiesById[uuid] = entity;
    // Two entities sharing a transform: the first indexed (the first in scene order) answers.
    m_idsByTransform.try_emplace(entity->transform.get(), uuid);
}

void EngineSceneManager::ForgetEntity(const ZelvarEngine::GameEntity& entity)
{
    const auto found = m_entityIds.find(&entity);
    if (found == m_entityIds.end())
    {
        return;
    }
    m_entitiesById.erase(found->second);
    // With a shared transform, the entry may belong to the other entity. It is erased only when it
    // holds this entity's UUID.
    if (const auto byTransform = m_idsByTransform.find(entity.transform.get());
        byTransform != m_idsByTransform.end() && byTransform->second == found->second)
    {
        m_idsByTransform.erase(byTransform);
    }
    // This erase comes last because `found` supplies the UUID for the steps above.
    m_entityIds.erase(found);
}

void EngineSceneManager::ReindexEntities()
{
    // Entities may have been taken out of the scene's list directly: forget their UUIDs.
    std::unordered_set<const ZelvarEngine::GameEntity*> present;
    for (const auto& entity : m_scene->entities)
    {
        present.insert(entity.get());
    }
    // The map is keyed by raw address, and a new entity could be allocated where a deleted one
    // lay. A stale entry would then hand it the old UUID.
    std::erase_if(m_entityIds, [&](const auto& id) { return !present.contains(id.first); });
    // These two maps are rebuilt from nothing, as m_entityIds and the scene hold all they need.
    // Scene order decides who answers for a shared transform.
    m_entitiesById.clear();
    m_idsByTransform.clear();
    for (const auto& entity : m_scene->entities)
    {
        EnsureEntityId(entity);
    }
}

void EngineSceneManager::FollowDirectChanges()
{
    // Comparing counts costs little, so this can run on each lookup; the full rebuild happens only
    // when they differ.
    if (m_entityIds.size() != m_scene->entities.size())
    {
        ReindexEntities();
    }
}

std::vector<EntityEntry> EngineSceneManager::GetEntityList()
{
    // The rebuild is unconditional here. It gives each listed entity a UUID, which the at() below
    // relies on, since it throws for a missing key.
    ReindexEntities();
    std::vector<EntityEntry> entries;
    entries.reserve(m_scene->entities.size());
    for (const auto& entity : m_scene->entities)
    {
        entries.push_back({m_entityIds.at(entity.get()), entity});
    }
    return entries;
}

ZelvarEngine::Guid EngineSceneManager::AddEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity)
{
    if (entity == nullptr)
    {
        Logger::LogError("Cannot add an empty entity to the scene.");
        return {};
    }
    // An entity already in the scene is not inserted twice: it keeps its place and UUID, though
    // listeners are still told.
    if (std::find(m_scene->entities.begin(), m_scene->entities.end(), entity) == m_scene->entities.end())
    {
        m_scene->entities.push_back(entity);
    }
    const ZelvarEngine::Guid uuid = EnsureEntityId(entity);
    m_entityListChanged.Invoke();
    MarkSceneChanged();
    return uuid;
}

bool EngineSceneManager::RemoveEntity(const ZelvarEngine::Guid& uuid)
{
    // This shared pointer keeps the entity alive after it leaves the scene's list, so ForgetEntity
    // can still read its transform.
    const auto entity = GetEntityByUUID(uuid);
    if (entity == nullptr)
    {
        Logger::LogError("Cannot remove entity " + GuidGenerator::GUIDToString(uuid) +
                         ": it is not in the scene.");
        return false;
    }
    std::erase(m_scene->entities, entity);
    ForgetEntity(*entity);
    m_entityListChanged.Invoke();
    MarkSceneChanged();
    return true;
}

void EngineSceneManager::RestoreEntity(const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                                       const ZelvarEngine::Guid& uuid, size_t index)
{
    auto& entities = m_scene->entities;
    // An index past the end is clamped: index 5 in a list of 3 appends. Unlike AddEntity, the
    // caller supplies the UUID, so whatever refers to the entity by it finds it again.
    entities.insert(entities.begin() + static_cast<std::ptrdiff_t>(std::min(index, entities.size())), entity);
    IndexEntity(entity, uuid);
    m_entityListChanged.Invoke();
    MarkSceneChanged();
}

std::shared_ptr<ZelvarEngine::GameEntity> EngineSceneManager::GetEntityByUUID(const ZelvarEngine::Guid& uuid)
{
    FollowDirectChanges();
    const auto found = m_entitiesById.find(uuid);
    // A nil UUID gives null, and so does an entity that no longer exists, because the map holds
    // only a weak pointer.
    return found != m_entitiesById.end() && !uuid.is_nil() ? found->second.lock() : nullptr;
}

size_t EngineSceneManager::GetEntityIndex(const ZelvarEngine::Guid& uuid)
{
    const auto entity = GetEntityByUUID(uuid);
    const auto& entities = m_scene->entities;
    // An unknown UUID gives the number of entities: in a scene of 3 the result is 3, which is no
    // valid index.
    return static_cast<size_t>(std::find(entities.begin(), entities.end(), entity) - entities.begin());
}

std::shared_ptr<ZelvarEngine::Transform> EngineSceneManager::GetTransformOfEntity(
    const ZelvarEngine::Guid& uuid)
{
    const auto entity = GetEntityByUUID(uuid);
    return entity != nullptr ? entity->transform : nullptr;
}

ZelvarEngine::Guid EngineSceneManager::GetEntityGUIDFromTransform(
    const std::shared_ptr<ZelvarEngine::Transform>& transform)
{
    if (transform == nullptr)
    {
        return {};
    }
    FollowDirectChanges();
    const auto owner = [&]() -> std::optional<ZelvarEngine::Guid>
    {
        const auto found = m_idsByTransform.find(transform.get());
        if (found == m_idsByTransform.end())
        {
            return std::nullopt;
        }
        const auto entity = GetEntityByUUID(found->second);
        // A map hit alone is not enough: the entity may have switched to another transform, so its
        // current one is compared.
        return entity && entity->transform == transform ? std::optional(found->second) : std::nullopt;
    };
    if (const auto uuid = owner())
    {
        return *uuid;
    }
    // An entity may have taken another transform since it was indexed.
    ReindexEntities();
    // The second try uses fresh maps. If it fails too, no entity in the scene has this transform
    // and the nil UUID is returned.
    return owner().value_or(ZelvarEngine::Guid());
}

void EngineSceneManager::RemoveBehaviour(const std::shared_ptr<ZelvarEngine::Behaviour>& behaviour)
{
    // Removing a behaviour that is not in the scene does not mark it changed.
    if (std::erase(m_scene->behaviours, behaviour) > 0)
    {
        MarkSceneChanged();
    }
}
}  // namespace ZelvarEditor::Core
