// The materials of a ray-traced scene grouped by their program: each material's index within its
// program (the instance custom index its hit shaders read, and its element in the program's
// texture arrays) and where each of its texture slots is bound. Keeps the table records and
// texture arrays in step with material edits.
#pragma once

#include "RayTracing/SceneDescriptorSets.h"
#include "RayTracing/ShaderBindingTable.h"

#include <ZelvarEngine/Rendering/Material.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
struct TextureBinding
{
    uint32_t binding = 0;
    uint32_t set = 0;
};

struct ProgramMaterials
{
    std::shared_ptr<SPIRVRayTracingProgramVariant> variant;
    std::map<std::shared_ptr<Material>, uint32_t> materialIndexes;
    // Index = texture slot; empty where the variant has no "<slot>Array" descriptor.
    std::vector<std::optional<TextureBinding>> textureBindings;
};

// What an instance of a material selects: its material index and its hit record. A material
// without a hit record of its own uses the global hit record, or is masked out of every ray
// when there is none.
struct InstanceRecord
{
    uint32_t customIndex = 0;
    uint32_t hitRecordOffset = 0;
    uint8_t mask = 0xFF;
};

class SceneMaterials
{
public:
    // Groups the materials of `table` by the local program of `state` they use.
    void Build(const RayTracingPipelineState& state, const ShaderBindingTable& table);

    // Before Build every material gets the first hit record and material index 0.
    InstanceRecord RecordOf(const Material& material) const;
    // Writes every texture and value of every material.
    void WriteAll(SceneDescriptorSets& descriptors) const;
    // Writes the textures and values changed since the last write, emptying the changed sets.
    void WriteChanged(SceneDescriptorSets& descriptors) const;

    const std::map<const SPIRVRayTracingProgram*, ProgramMaterials>& GetPrograms() const
    {
        return m_programs;
    }

private:
    void WriteTexture(SceneDescriptorSets& descriptors, const ProgramMaterials& program, uint32_t index,
                      const TextureSlot& slot) const;

    std::map<const SPIRVRayTracingProgram*, ProgramMaterials> m_programs;
    const ShaderBindingTable* m_table = nullptr;
    bool m_hasGlobalHitRecord = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
