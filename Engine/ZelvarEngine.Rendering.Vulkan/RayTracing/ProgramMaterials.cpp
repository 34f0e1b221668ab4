#include "RayTracing/ProgramMaterials.h"

#include "Core/GPUAssets/VulkanTexture2DController.h"

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
const SPIRVRayTracingProgram* RayTracingProgramOf(const Material& material)
{
    return dynamic_cast<const SPIRVRayTracingProgram*>(material.program.get());
}

std::optional<TextureBinding> FindReflectedBinding(const ShaderReflection& reflection,
                                                   const std::string& name)
{
    for (const ReflectedBinding& binding : reflection.bindings)
    {
        if (binding.name == name)
        {
            return TextureBinding{.binding = binding.binding, .set = binding.set};
        }
    }
    return std::nullopt;
}

std::vector<std::optional<TextureBinding>> TextureBindingsOf(const Material& material,
                                                             const SPIRVRayTracingProgramVariant& variant)
{
    std::vector<std::optional<TextureBinding>> bindings;
    for (const auto& [name, slot] : material.textures)
    {
        if (bindings.size() <= slot.slot)
        {
            bindings.resize(slot.slot + 1);
        }
        bindings[slot.slot] = FindReflectedBinding(variant.GetReflection(), name + "Array");
    }
    return bindings;
}
}  // namespace

void SceneMaterials::Build(const RayTracingPipelineState& state, const ShaderBindingTable& table)
{
    m_table = &table;
    m_hasGlobalHitRecord = table.hasGlobalHitRecord;
    m_programs.clear();
    for (const auto& [program, entry] : state.localPrograms)
    {
        m_programs[program].variant = entry.variant;
    }
    for (const auto& [material, records] : table.materialRecords)
    {
        const auto program = m_programs.find(RayTracingProgramOf(*material));
        if (program == m_programs.end())
        {
            continue;
        }
        ProgramMaterials& materials = program->second;
        if (materials.materialIndexes.empty())
        {
            // The texture slots of a program's first material stand for all of its materials.
            materials.textureBindings = TextureBindingsOf(*material, *materials.variant);
        }
        materials.materialIndexes.emplace(material, static_cast<uint32_t>(materials.materialIndexes.size()));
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
    if (program != m_programs.end())
    {
        for (const auto& [candidate, index] : program->second.materialIndexes)
        {
            if (candidate.get() == &material)
            {
                record.customIndex = index;
                const int32_t hitRecord = m_table->materialRecords.at(candidate).hitRecord;
                if (hitRecord != kNoRecord)
                {
                    record.hitRecordOffset = static_cast<uint32_t>(hitRecord);
                    return record;
                }
            }
        }
    }
    if (!m_hasGlobalHitRecord)
    {
        record.mask = 0;
    }
    return record;
}

void SceneMaterials::WriteTexture(SceneDescriptorSets& descriptors, const ProgramMaterials& program,
                                  uint32_t index, const TextureSlot& slot) const
{
    if (slot.slot < program.textureBindings.size() && program.textureBindings[slot.slot])
    {
        const TextureBinding& binding = *program.textureBindings[slot.slot];
        descriptors.WriteSampledImage(binding.set, binding.binding, index, TextureView(slot.texture));
    }
}

void SceneMaterials::WriteAll(SceneDescriptorSets& descriptors) const
{
    for (const auto& [program, materials] : m_programs)
    {
        for (const auto& [material, index] : materials.materialIndexes)
        {
            for (const auto& [name, slot] : material->textures)
            {
                WriteTexture(descriptors, materials, index, slot);
            }
            WriteMaterialValues(*material, m_table->materialRecords.at(material));
        }
    }
}

void SceneMaterials::WriteChanged(SceneDescriptorSets& descriptors) const
{
    for (const auto& [program, materials] : m_programs)
    {
        for (const auto& [material, index] : materials.materialIndexes)
        {
            for (const TextureSlot* slot : material->changedTextures)
            {
                WriteTexture(descriptors, materials, index, *slot);
            }
            material->changedTextures.clear();
            WriteChangedMaterialValues(*material, m_table->materialRecords.at(material));
        }
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
