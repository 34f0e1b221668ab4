// A scene as the renderers and the editor read it in place.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Behaviour.h>
#include <ZelvarEngine/Scene/GameEntity.h>
#include <ZelvarEngine/Scene/Lights.h>

#include <memory>
#include <vector>

namespace ZelvarEngine
{
class Scene
{
public:
    std::shared_ptr<Camera> camera;
    std::vector<DirectionalLight> directionalLights;
    std::vector<PointLight> pointLights;
    // Background of the hybrid renderer and the colour of its ray misses.
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::shared_ptr<GameEntity>> entities;
    // The global ray-tracing library's material (ray generation and miss). The editor
    // context draws every entity with this slot's material: the scene view lends it its
    // preview material while preparing, then puts the scene's own material back.
    std::shared_ptr<Rendering::Material> globalRayTracingMaterial;
    std::vector<std::shared_ptr<Behaviour>> behaviours;
    bool rayTracingSupportEnabled = false;
    bool hybridSupportEnabled = false;
};
}  // namespace ZelvarEngine
