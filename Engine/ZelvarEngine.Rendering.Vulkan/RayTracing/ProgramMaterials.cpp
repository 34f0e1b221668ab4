/*
 * Keeps the textures and values of a ray-traced scene's materials in step with its descriptor sets
 * and shader binding table. Build groups the table's materials by program and numbers them within
 * each group; RecordOf turns that number into an instance's record, and Write sends only what
 * changed since its last call. Once IsStale reports a material that switched program, Build has to
 * run again. The table is kept by pointer, so it must outlive the calls to RecordOf and Write.
 */
#include "RayTracing/ProgramMaterials.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
constexpr std::string_view kArraySuffix = "Array";

// Null when the material has no program or one of another kind.
const SPIRVRayTracingProgram* RayTracingProgramOf(const Material& material)
{
    return dynamic_cast<const SPIRVRayTracingProgram*>(material.program.get());
}

// Every sampled-image array a material fills: "<slot>Array" outside the engine's names.
std::vector<TextureBinding> TextureBindingsOf(const SPIRVRayTracingProgramVariant& variant)
{
    std::vector<TextureBinding> bindings;
    for (const ReflectedBinding& binding : variant.GetReflection().bindings)
    {
        // The last test skips a binding named just "Array", which would leave an empty slot name.
        if (binding.kind != ReflectedDescriptorKind::SampledImage || IsEngineName(binding.name) ||
            !binding.name.ends_with(kArraySuffix) || binding.name.size() == kArraySuffix.size())
        {
            continue;
        }
        // For example, "AlbedoArray" gives the slot "Albedo".
        const std::string slot = binding.name.substr(0, binding.name.size() - kArraySuffix.size());
        const bool known =
            std::ranges::any_of(bindings, [&](const TextureBinding& b) { return b.slotName == slot; });
        if (!known)
        {
            bindings.push_back({slot, binding.binding, binding.set});
        }
    }
    return bindings;
}

bool ValuesDiffer(const Material& material, const std::vector<uint8_t>& written)
{
    // Comparing sizes first keeps memcmp within both buffers, and the empty case never reaches it.
    return written.size() != material.GetValueBufferSize() ||
           (!written.empty() && std::memcmp(written.data(), material.GetValueBuffer(), written.size()) != 0);
}
}  // namespace

void SceneMaterials::Build(const RayTracingPipelineState& state, const ShaderBindingTable& table,
                           std::shared_ptr<const VulkanTexture2DController> fallback)
{
    m_table = &table;
    m_fallback = std::move(fallback);
    m_hasGlobalHitRecord = table.hasGlobalHitRecord;
    m_programs.clear();
    m_owners.clear();
    for (const auto& [program, entry] : state.localPrograms)
    {
        ProgramMaterials& materials = m_programs[program];
        materials.variant = entry.variant;
        materials.textureBindings = TextureBindingsOf(*entry.variant);
    }
    for (const auto& [material, records] : table.materialRecords)
    {
        // A material whose program is not among the local ones gets no entry, and RecordOf later
        // treats it like an unknown material.
        const auto program = m_programs.find(RayTracingProgramOf(*material));
        if (program == m_programs.end())
        {
            continue;
        }
        ProgramMaterials& materials = program->second;
        // The group's size before insertion is the index: 0 for the first material of a program, 1
        // for the second. Each program counts from 0 again.
        WrittenMaterial written{.index = static_cast<uint32_t>(materials.materials.size())};
        // One tracker per texture binding in the same order, because Write walks both lists with
        // one index.
        written.textures.resize(materials.textureBindings.size());
        // Differs from any value buffer: the first Write writes every value.
        written.values.assign(material->GetValueBufferSize() + 1, 0);
        materials.materials.emplace(material, std::move(written));
        // RecordOf receives a plain reference, while the groups are keyed by the owning pointer;
        // this map leads from one to the other.
        m_owners.emplace(material.get(), material);
    }
}

InstanceRecord SceneMaterials::RecordOf(const Material& material) const
{
    InstanceRecord record;
    if (m_table == nullptr)
    {
        return record;
    }
    const auto program = m_programs.find(RayTracingProgramOf(material));
    const auto owner = m_owners.find(&material);
    if (program != m_programs.end() && owner != m_owners.end())
    {
        // A material that took another program since Build is not in this program's group.
        if (const auto written = program->second.materials.find(owner->second);
            written != program->second.materials.end())
        {
            // Set even when the material has no hit record of its own, so an instance that falls
            // back to the global record still carries its index.
            record.customIndex = written->second.index;
            const int32_t hitRecord = m_table->materialRecords.at(owner->second).hitRecord;
            if (hitRecord != kNoRecord)
            {
                record.hitRecordOffset = static_cast<uint32_t>(hitRecord);
                return record;
            }
        }
    }
    if (!m_hasGlobalHitRecord)
    {
        // With neither an own nor a global hit record there is nothing to run on a hit. A zero
        // mask makes every ray pass the instance by.
        record.mask = 0;
    }
    return record;
}

void SceneMaterials::Write(SceneDescriptorSets& descriptors)
{
    for (auto& [program, materials] : m_programs)
    {
        for (auto& [material, written] : materials.materials)
        {
            for (size_t i = 0; i < materials.textureBindings.size(); ++i)
            {
                const TextureBinding& binding = materials.textureBindings[i];
                if (const VkImageView view =
                        written.textures[i].TakeChange(material, binding.slotName, m_fallback))
                {
                    // The material's index is the array element, the same number that RecordOf
                    // gives as the custom index.
                    descriptors.WriteSampledImage(binding.set, binding.binding, written.index, view);
                }
            }
            if (ValuesDiffer(*material, written.values))
            {
                WriteMaterialValues(*material, m_table->materialRecords.at(material));
                // Remembers what was written, so the next call finds no difference until the
                // material is edited.
                written.values.assign(material->GetValueBuffer(),
                                      material->GetValueBuffer() + material->GetValueBufferSize());
            }
        }
    }
}

// Compares each material's current program with the one it was grouped under. Materials that Build
// did not group are not noticed here.
bool SceneMaterials::IsStale() const
{
    for (const auto& [program, materials] : m_programs)
    {
        for (const auto& [material, written] : materials.materials)
        {
            if (RayTracingProgramOf(*material) != program)
            {
                return true;
            }
        }
    }
    return false;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
