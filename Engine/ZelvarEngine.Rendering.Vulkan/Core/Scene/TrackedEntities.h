// The entities of a scene that own a slot of the per-object transform buffer, in order.
// Entity i reads slot i; removing entities renumbers the rest, new entities are appended.
#pragma once

#include <ZelvarEngine/Scene/GameEntity.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
struct TrackedEntity
{
    std::shared_ptr<GameEntity> entity;
    uint32_t index = 0;
};

class TrackedEntities
{
public:
    // Tracks exactly `entities`, in their order.
    void Reset(const std::vector<std::shared_ptr<GameEntity>>& entities);
    // Drops entities no longer in `sceneEntities` (keeping the order of the rest), renumbers,
    // then appends the scene's untracked entities in scene order.
    void Sync(const std::vector<std::shared_ptr<GameEntity>>& sceneEntities);

    const std::vector<TrackedEntity>& Get() const { return m_entities; }
    uint32_t Count() const { return static_cast<uint32_t>(m_entities.size()); }
    bool Empty() const { return m_entities.empty(); }

private:
    std::vector<TrackedEntity> m_entities;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
