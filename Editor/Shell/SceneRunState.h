// What a game run can change in a scene, taken at one moment: every entity's transform and the
// values of the materials the scene uses. Putting a state back makes the scene look as it did then.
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
    explicit SceneRunState(const ZelvarEngine::Scene& scene);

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

    void AddMaterial(const std::shared_ptr<ZelvarEngine::Rendering::Material>& material);

    std::vector<TransformState> m_transforms;
    std::vector<MaterialState> m_materials;
};
}  // namespace ZelvarEditor::GUI::QT
