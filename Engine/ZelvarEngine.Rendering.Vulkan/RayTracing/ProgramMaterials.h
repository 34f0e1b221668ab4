// The materials of a ray-traced scene grouped by their program: each material's index within its
// program (the instance custom index its hit shaders read, and its element in the program's
// texture arrays) and where each texture slot is bound. Keeps the table records and texture
// arrays in step with material edits, comparing with what it last wrote rather than consuming
// the material's own change marks, so other views of the same material see every edit too.
#pragma once

#include "Core/GPUAssets/SlotTexture.h"
#include "RayTracing/SceneDescriptorSets.h"
#include "RayTracing/ShaderBindingTable.h"

#include <ZelvarEngine/Rendering/Material.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
// A texture array of a material program: "<slot>Array", one element per material.
struct TextureBinding
{
    std::string slotName;
    uint32_t binding = 0;
    uint32_t set = 0;
};

// What this scene last wrote for one material.
struct WrittenMaterial
{
    uint32_t index = 0;
    // One per texture binding of the material's program.
    std::vector<WrittenSlotTexture> textures;
    std::vector<uint8_t> values;
};

struct ProgramMaterials
{
    std::shared_ptr<SPIRVRayTracingProgramVariant> variant;
    std::map<std::shared_ptr<Material>, WrittenMaterial> materials;
    std::vector<TextureBinding> textureBindings;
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
    // Groups the materials of `table` by the local program of `state` they use. Texture slots
    // without an image on the GPU are written with `fallback`.
    void Build(const RayTracingPipelineState& state, const ShaderBindingTable& table,
               std::shared_ptr<const VulkanTexture2DController> fallback);

    // Before Build every material gets the first hit record and material index 0.
    InstanceRecord RecordOf(const Material& material) const;
    // Writes every texture and value that differs from what was last written (all of them the
    // first time).
    void Write(SceneDescriptorSets& descriptors);
    // Whether a material took another program since Build: the scene must be built again.
    bool IsStale() const;

    const std::map<const SPIRVRayTracingProgram*, ProgramMaterials>& GetPrograms() const
    {
        return m_programs;
    }

private:
    std::map<const SPIRVRayTracingProgram*, ProgramMaterials> m_programs;
    // The owner of each grouped material, the key of its program's map, so that an instance
    // finds its record without walking every material.
    std::unordered_map<const Material*, std::shared_ptr<Material>> m_owners;
    const ShaderBindingTable* m_table = nullptr;
    std::shared_ptr<const VulkanTexture2DController> m_fallback;
    bool m_hasGlobalHitRecord = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
