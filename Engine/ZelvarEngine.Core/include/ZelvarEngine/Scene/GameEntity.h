// An object of a scene: a transform with an optional renderer and ray-tracing component.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Scene/Renderer.h>

#include <memory>
#include <string>

namespace ZelvarEngine
{
class GameEntity
{
public:
    explicit GameEntity(std::string entityName = "Entity")
        : transform(std::make_shared<Transform>()), name(std::move(entityName))
    {
    }

    std::shared_ptr<Transform> transform;
    std::shared_ptr<Renderer> renderer;
    std::shared_ptr<RayTracingComponent> rayTracingComponent;
    std::string name;
};
}  // namespace ZelvarEngine
