/*
 * Takes a snapshot of a scene's transforms, lights, colour, perspective lens and material values,
 * which can be written back or compared with another snapshot. The constructor gathers them from
 * the camera, the entities, the global ray tracing material and the behaviours, and Restore puts
 * the copies into those same live objects. The scene itself is held by address only, so it must
 * still exist when Restore runs. The list of entities is not part of the snapshot.
 */
#include "SceneRunState.h"

#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

#include <algorithm>
#include <cstring>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// The comparison is exact, with no tolerance, so the smallest change to a component makes two
// transforms differ.
bool SameTransform(const ZelvarEngine::Transform& a, const ZelvarEngine::Transform& b)
{
    return a.GetPosition() == b.GetPosition() && a.GetScale() == b.GetScale() &&
           a.GetRotationAxis() == b.GetRotationAxis() && a.GetRotationAngle() == b.GetRotationAngle();
}

// Light records are plain blocks of floats, compared byte for byte.
bool SameBytes(const auto& a, const auto& b)
{
    // The size test comes first so that memcmp never reads past the shorter block. Comparing bytes
    // also means that 0.0 and -0.0 count as different.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a.front())) == 0);
}
}  // namespace

SceneRunState::SceneRunState(ZelvarEngine::Scene& scene)
    : m_scene(&scene),
      m_directionalLights(scene.directionalLights),
      m_pointLights(scene.pointLights),
      m_color(scene.color)
{
    if (scene.camera != nullptr)
    {
        // Each entry pairs the pointer to the live transform, where Restore writes, with a copy of
        // its value at this moment.
        m_transforms.push_back({scene.camera->GetTransform(), *scene.camera->GetTransform()});
        // For any other kind of camera m_lens.camera stays null, and Restore then skips the lens.
        if (auto lens = std::dynamic_pointer_cast<ZelvarEngine::PerspectiveCamera>(scene.camera))
        {
            m_lens = {lens, lens->GetNearZ(), lens->GetFarZ(), lens->GetAspect(), lens->GetFovAngle()};
        }
    }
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
    // Entities can share a material, and one entity can use the same one in both of its
    // components. Matching by pointer stores each material once.
    const bool taken = std::ranges::any_of(
        m_materials, [&](const MaterialState& state) { return state.material == material; });
    if (material == nullptr || taken)
    {
        return;
    }
    // The bytes are copied out, so what the run later writes to the live buffer does not reach the
    // snapshot.
    const uint8_t* values = material->GetValueBuffer();
    m_materials.push_back({material, std::vector<uint8_t>(values, values + material->GetValueBufferSize())});
}

void SceneRunState::Restore() const
{
    m_scene->directionalLights = m_directionalLights;
    m_scene->pointLights = m_pointLights;
    m_scene->color = m_color;
    if (m_lens.camera != nullptr)
    {
        m_lens.camera->SetNearZ(m_lens.nearZ);
        m_lens.camera->SetFarZ(m_lens.farZ);
        m_lens.camera->ChangeAspect(m_lens.aspect);
        m_lens.camera->SetFovAngle(m_lens.fovAngle);
    }
    for (const TransformState& state : m_transforms)
    {
        *state.transform = state.value;
    }
    for (const MaterialState& state : m_materials)
    {
        // property.data points into the live buffer, so its distance from the start is also the
        // offset into the saved copy: a property 16 bytes into the buffer is restored from
        // state.values.data() + 16.
        const uint8_t* buffer = state.material->GetValueBuffer();
        // Through SetProperty, so the renderer sees each value changed and uploads it.
        for (const auto& [name, property] : state.material->properties)
        {
            state.material->SetProperty(name, state.values.data() + (property.data - buffer), property.size);
        }
    }
}

bool SceneRunState::operator==(const SceneRunState& other) const
{
    // Equal snapshots must name the same scene, transforms and materials in the same order, not
    // just hold equal values; two snapshots with the same entities in a different order therefore
    // differ.
    return m_scene == other.m_scene && m_lens == other.m_lens &&
           SameBytes(m_directionalLights, other.m_directionalLights) &&
           SameBytes(m_pointLights, other.m_pointLights) && m_color == other.m_color &&
           std::ranges::equal(m_transforms, other.m_transforms,
                              [](const TransformState& a, const TransformState& b)
                              { return a.transform == b.transform && SameTransform(a.value, b.value); }) &&
           std::ranges::equal(m_materials, other.m_materials,
                              [](const MaterialState& a, const MaterialState& b)
                              { return a.material == b.material && a.values == b.values; });
}
}  // namespace ZelvarEditor::GUI::QT
