// What a game run can change in a scene, taken at one moment: every entity's transform, the
// camera's transform and lens, the lights, the background colour and the values of the materials
// the scene uses. Putting a state back makes the scene look as it did then.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZelvarEditor::GUI::QT
{
class SceneRunState
{
public:
    explicit SceneRunState(ZelvarEngine::Scene& scene);

    // Writes the taken transforms and material values back into their objects.
    void Restore() const;

    bool operator==(const SceneRunState& other) const;

private:
    struct TransformState
    {
        std::shared_ptr<ZelvarEngine::Transform> transform;
        ZelvarEngine::Transform value;
    };
    struct MaterialState
    {
        std::shared_ptr<ZelvarEngine::Rendering::Material> material;
        std::vector<uint8_t> values;
    };
    // Near, far, aspect (a game window sets its own) and field of view of a perspective camera.
    struct LensState
    {
        std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera;
        float nearZ = 0.0f;
        float farZ = 0.0f;
        float aspect = 0.0f;
        float fovAngle = 0.0f;
        bool operator==(const LensState&) const = default;
    };

    void AddMaterial(const std::shared_ptr<ZelvarEngine::Rendering::Material>& material);

    // The scene itself, whose light lists and colour are values.
    ZelvarEngine::Scene* m_scene;
    std::vector<TransformState> m_transforms;
    std::vector<MaterialState> m_materials;
    LensState m_lens;
    std::vector<ZelvarEngine::DirectionalLight> m_directionalLights;
    std::vector<ZelvarEngine::PointLight> m_pointLights;
    ZelvarEngine::Color m_color;
};
}  // namespace ZelvarEditor::GUI::QT
