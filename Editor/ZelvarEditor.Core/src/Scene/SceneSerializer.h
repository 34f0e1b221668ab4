// The ".zscene" file form of a scene: settings, lights, entities with UUIDs, behaviours.
#pragma once

#include "Scene/SceneReferences.h"

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Scene/Scene.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZelvarEditor::Core
{
using EntityIds = std::unordered_map<const ZelvarEngine::GameEntity*, ZelvarEngine::Guid>;

struct LoadedScene
{
    std::shared_ptr<ZelvarEngine::Scene> scene;
    EntityIds entityIds;
    PendingReferences pendingReferences;
    std::vector<std::string> warnings;  // problems that were worked around, one per line
};

// A new scene: a perspective camera and one directional light, no entities.
std::shared_ptr<ZelvarEngine::Scene> CreateDefaultScene();

ZelvarEngine::SerializationStream WriteScene(const ZelvarEngine::Scene& scene, const std::string& name,
                                             const EntityIds& entityIds, const AssetRegistry* assets,
                                             const PendingReferences& pending);
// False, with `error` set, when the stream is not a scene this editor can read.
bool ReadScene(const ZelvarEngine::SerializationStream& stream, const AssetRegistry* assets,
               LoadedScene& loaded, std::string& error);
}  // namespace ZelvarEditor::Core
