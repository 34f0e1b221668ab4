// The scene file form of a behaviour: its type's "type" string and its fields, as its type
// (ZelvarEditor/Behaviours/BehaviourTypes.h) describes them.
#pragma once

#include "Scene/SceneReferences.h"

#include <ZelvarEngine/Scene/Behaviour.h>
#include <ZelvarEngine/Scene/Scene.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
// Nothing for a behaviour type the scene file cannot describe.
std::optional<ZelvarEngine::SerializationStream> WriteBehaviour(const ZelvarEngine::Behaviour& behaviour,
                                                                const SceneReferences& references);
// A behaviour of `scene`; null, with `error` set, for an unknown "type". Unusable parameter values
// keep their defaults and are added to `warnings`.
std::shared_ptr<ZelvarEngine::Behaviour> ReadBehaviour(const ZelvarEngine::SerializationStream& stream,
                                                       const ZelvarEngine::Scene& scene,
                                                       SceneReferences& references,
                                                       const std::string& context, std::string& error,
                                                       std::vector<std::string>& warnings);
}  // namespace ZelvarEditor::Core
