// The shader binding table of a ray-tracing pipeline: the ray-generation record, the global miss
// record and one miss record per material whose program has a miss shader, then the global hit
// record (when the global library has hit shaders) and one hit record per material whose program
// has hit shaders. Material values live in the records' shader-record fields; the table stays
// mapped, so edits are copied straight to the field addresses kept per property.
#pragma once

#include "Core/Resources/ShaderBindingTableBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"
#include "RayTracing/RayTracingPipelineState.h"

#include <ZelvarEngine/Rendering/Material.h>

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
constexpr int32_t kNoRecord = -1;

struct MaterialRecordEntry
{
    int32_t missRecord = kNoRecord;
    int32_t hitRecord = kNoRecord;
    // Index = the material's property index: where that property's bytes sit in the table.
    std::vector<std::vector<std::byte*>> fieldLocations;
};

struct ShaderBindingTable
{
    ShaderBindingTableBuffer buffer;
    std::map<std::shared_ptr<Material>, MaterialRecordEntry> materialRecords;
    bool hasGlobalHitRecord = false;
    VkStridedDeviceAddressRegionKHR rayGeneration{};
    VkStridedDeviceAddressRegionKHR miss{};
    VkStridedDeviceAddressRegionKHR hit{};
};

struct ShaderBindingTableDevice
{
    const VulkanBufferFactory* factory = nullptr;
    VkPhysicalDeviceRayTracingPipelinePropertiesKHR properties{};
};

// Builds the table for `state`'s groups. Materials without a ray-tracing program, or whose
// program is not part of the pipeline, get no records and are reported; listing a material
// twice gives it one set of records. False when the table cannot be created.
bool BuildShaderBindingTable(const ShaderBindingTableDevice& device, const Material& globalMaterial,
                             const std::vector<std::shared_ptr<Material>>& materials,
                             const RayTracingPipelineState& state, ShaderBindingTable& table);

// Copies every property of `material` to the table addresses of `entry`.
void WriteMaterialValues(const Material& material, const MaterialRecordEntry& entry);
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
