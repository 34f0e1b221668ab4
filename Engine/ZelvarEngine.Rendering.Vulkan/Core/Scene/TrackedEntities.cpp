/*
 * Keeps an ordered list in which each entity's index equals its position, which both Reset and
 * Sync restore before they return.
 */
#include "Core/Scene/TrackedEntities.h"

#include <algorithm>
#include <set>

namespace ZelvarEngine::Rendering::Vulkan
{
void TrackedEntities::Reset(const std::vector<std::shared_ptr<GameEntity>>& entities)
{
    m_entities.clear();
    for (const std::shared_ptr<GameEntity>& entity : entities)
    {
        m_entities.push_back({entity, static_cast<uint32_t>(m_entities.size())});
    }
}

void TrackedEntities::Sync(const std::vector<std::shared_ptr<GameEntity>>& sceneEntities)
{
    const std::set<const GameEntity*> inScene = [&]
    {
        std::set<const GameEntity*> addresses;
        for (const std::shared_ptr<GameEntity>& entity : sceneEntities)
        {
            addresses.insert(entity.get());
        }
        return addresses;
    }();
    // With A, B, C tracked and A, C, D in the scene, B goes, C moves from index 2 to 1 and D is
    // appended at 2.
    std::erase_if(m_entities,
                  [&](const TrackedEntity& tracked) { return !inScene.contains(tracked.entity.get()); });

    std::set<const GameEntity*> tracked;
    for (uint32_t i = 0; i < m_entities.size(); ++i)
    {
        m_entities[i].index = i;
        tracked.insert(m_entities[i].entity.get());
    }

    for (const std::shared_ptr<GameEntity>& entity : sceneEntities)
    {
        // The insert both tests and marks, so an entity listed twice in the scene is appended
        // once.
        if (tracked.insert(entity.get()).second)
        {
            m_entities.push_back({entity, static_cast<uint32_t>(m_entities.size())});
        }
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan
