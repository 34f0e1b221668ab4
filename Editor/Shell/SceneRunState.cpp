/*
 * Keeps a copy of a scene's transforms and material value buffers, each beside a shared pointer to
 * the object it came from. The constructor gathers the copies, Restore writes them into those same
 * objects, and operator== tells whether two states hold the same objects with the same values. The
 * shared pointers keep the objects alive as long as the state, even when an entity has since left
 * the scene.
 */
#include "SceneRunState.h"

#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
bool SameTransform(const ZelvarEngine::Transform& a, const ZelvarEngine::Transform& b)
{
    return a.GetPosition() == b.GetPosition() && a.GetScale() == b.GetScale() &&
           a.GetRotationAxis() == b.GetRotationAxis() && a.GetRotationAngle() == b.GetRotationAngle();
}
}  // namespace

SceneRunState::SceneRunState(const ZelvarEngine::Scene& scene)
{
    for (const auto& entity : scene.entities)
    {
        m_transforms.push_back({entity->transform, *entity->transform});
        if (entity->renderer)
        {
            AddMaterial(entity->renderer->material);
        }
        if (entity->rayTracingComponent)
        {
            AddMaterial(entity->rayTracingComponent->material);
        }
    }
    AddMaterial(scene.globalRayTracingMaterial);
    // A modifier may drive a material no entity of the scene draws with.
    for (const auto& behaviour : scene.behaviours)
    {
        if (const auto* modifier = dynamic_cast<const Core::MaterialValueModifier*>(behaviour.get()))
        {
            AddMaterial(modifier->GetMaterial());
        }
    }
}

void SceneRunState::AddMaterial(const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
{
    const bool taken = std::ranges::any_of(
        m_materials, [&](const MaterialState& state) { return state.material == material; });
    // A material shared by three entities is copied once. Null is skipped too, so Restore can use
    // each stored pointer unchecked.
    if (material == nullptr || taken)
    {
        return;
    }
    const uint8_t* values = material->GetValueBuffer();
    m_materials.push_back({material, std::vector<uint8_t>(values, values + material->GetValueBufferSize())});
}

void SceneRunState::Restore() const
{
    for (const TransformState& state : m_transforms)
    {
        *state.transform = state.value;
    }
    for (const MaterialState& state : m_materials)
    {
        const uint8_t* buffer = state.material->GetValueBuffer();
        // Through SetProperty, so the renderer sees each value changed and uploads it.
        for (const auto& [name, property] : state.material->properties)
        {
            // The property's offset in the live buffer locates its bytes in the copy: data 16
            // bytes past buffer reads from values.data() + 16. This needs the buffer's layout to
            // be the one it had when copied.
            state.material->SetProperty(name, state.values.data() + (property.data - buffer), property.size);
        }
    }
}

bool SceneRunState::operator==(const SceneRunState& other) const
{
    // Order counts: the same entities listed in another order compare unequal.
    return std::ranges::equal(m_transforms, other.m_transforms,
                              [](const TransformState& a, const TransformState& b)
                              { return a.transform == b.transform && SameTransform(a.value, b.value); }) &&
           std::ranges::equal(m_materials, other.m_materials,
                              [](const MaterialState& a, const MaterialState& b)
                              { return a.material == b.material && a.values == b.values; });
}
}  // namespace ZelvarEditor::GUI::QT
