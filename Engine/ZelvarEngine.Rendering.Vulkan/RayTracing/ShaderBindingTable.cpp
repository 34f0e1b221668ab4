#include "RayTracing/ShaderBindingTable.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
constexpr const char* kMissIndexField = "_missIndex";

VkDeviceSize AlignUp(VkDeviceSize size, VkDeviceSize alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

const SPIRVRayTracingProgram* RayTracingProgramOf(const Material& material)
{
    return dynamic_cast<const SPIRVRayTracingProgram*>(material.program.get());
}

// Writes one record: the group's handle, then the program's shader-record fields. The global
// library's values are written now; a material's field addresses are kept in `locations` and
// filled with its values afterwards and whenever they change.
void WriteRecord(const Material& material, const SPIRVRayTracingProgram& program, std::byte* record,
                 const std::byte* handle, uint32_t handleSize, int32_t missIndex,
                 std::vector<std::vector<std::byte*>>* locations)
{
    std::memcpy(record, handle, handleSize);
    std::byte* fields = record + handleSize;
    for (const ShaderRecordField& field : program.shaderRecordFields)
    {
        std::byte* address = fields + field.offset;
        if (field.name == kMissIndexField)
        {
            std::memcpy(address, &missIndex,
                        std::min<size_t>(sizeof missIndex, static_cast<size_t>(field.size)));
            continue;
        }
        const auto property = material.properties.find(field.name);
        if (property == material.properties.end())
        {
            continue;
        }
        if (locations == nullptr)
        {
            std::memcpy(address, property->second.data,
                        std::min<size_t>(property->second.size, static_cast<size_t>(field.size)));
        }
        else if (property->second.index >= 0 &&
                 static_cast<size_t>(property->second.index) < locations->size())
        {
            (*locations)[static_cast<size_t>(property->second.index)].push_back(address);
        }
    }
}

size_t PropertyIndexCount(const Material& material)
{
    size_t count = 0;
    for (const auto& [name, property] : material.properties)
    {
        count = std::max(count, static_cast<size_t>(std::max(property.index, 0)) + 1);
    }
    return count;
}

void CopyProperty(const MaterialProperty& property, const MaterialRecordEntry& entry)
{
    const auto index = static_cast<size_t>(property.index);
    if (property.index < 0 || index >= entry.fieldLocations.size())
    {
        return;
    }
    for (std::byte* address : entry.fieldLocations[index])
    {
        std::memcpy(address, property.data, property.size);
    }
}
}  // namespace

bool BuildShaderBindingTable(const ShaderBindingTableDevice& device, const Material& globalMaterial,
                             const std::vector<std::shared_ptr<Material>>& materials,
                             const RayTracingPipelineState& state, ShaderBindingTable& table)
{
    const SPIRVRayTracingProgram* global = RayTracingProgramOf(globalMaterial);
    if (global == nullptr || !state.pipeline)
    {
        return false;
    }
    const uint32_t handleSize = device.properties.shaderGroupHandleSize;
    const VkDeviceSize handleAlignment = device.properties.shaderGroupHandleAlignment;
    const VkDeviceSize baseAlignment = device.properties.shaderGroupBaseAlignment;
    std::vector<std::byte> handles(static_cast<size_t>(handleSize) * state.groupCount);
    const DeviceFunctions& functions = device.factory->GetFunctions();
    functions.getRayTracingShaderGroupHandles(functions.device, state.pipeline.Get(), 0, state.groupCount,
                                              handles.size(), handles.data());

    // Record indexes, and the largest record each region holds.
    const VkDeviceSize globalRecord = handleSize + global->GetShaderRecordSize();
    table.hasGlobalHitRecord = state.globalHitGroup != kNoGroup;
    int32_t missCount = 1;
    int32_t hitCount = table.hasGlobalHitRecord ? 1 : 0;
    VkDeviceSize missRecord = globalRecord;
    VkDeviceSize hitRecord = table.hasGlobalHitRecord ? globalRecord : 0;
    for (const std::shared_ptr<Material>& material : materials)
    {
        const SPIRVRayTracingProgram* program = material ? RayTracingProgramOf(*material) : nullptr;
        const auto local = state.localPrograms.find(program);
        if (local == state.localPrograms.end())
        {
            Logger::LogError(
                "Ray tracing: a material's program is not a ray-tracing library of this scene; the "
                "material gets no shader records");
            continue;
        }
        if (table.materialRecords.contains(material))
        {
            continue;
        }
        MaterialRecordEntry& entry = table.materialRecords[material];
        entry.fieldLocations.resize(PropertyIndexCount(*material));
        const VkDeviceSize record = handleSize + program->GetShaderRecordSize();
        if (local->second.missGroup != kNoGroup)
        {
            entry.missRecord = missCount++;
            missRecord = std::max(missRecord, record);
        }
        if (local->second.hitGroup != kNoGroup)
        {
            entry.hitRecord = hitCount++;
            hitRecord = std::max(hitRecord, record);
        }
    }

    const VkDeviceSize rayGenerationStride = AlignUp(globalRecord, handleAlignment);
    const VkDeviceSize missStride = AlignUp(missRecord, handleAlignment);
    const VkDeviceSize hitStride = AlignUp(hitRecord, handleAlignment);
    const VkDeviceSize missOffset = AlignUp(rayGenerationStride, baseAlignment);
    const VkDeviceSize hitOffset =
        AlignUp(missOffset + missStride * static_cast<VkDeviceSize>(missCount), baseAlignment);
    const VkDeviceSize total =
        AlignUp(hitOffset + hitStride * static_cast<VkDeviceSize>(hitCount), baseAlignment);
    table.buffer = ShaderBindingTableBuffer::Create(*device.factory, total, device.properties);
    if (!table.buffer)
    {
        Logger::LogError("Ray tracing: could not create the shader binding table");
        return false;
    }

    std::byte* const start = table.buffer.GetMapped();
    const auto handleOf = [&](int32_t group)
    { return handles.data() + static_cast<size_t>(group) * handleSize; };
    WriteRecord(globalMaterial, *global, start, handleOf(state.rayGenerationGroup), handleSize, 0, nullptr);
    WriteRecord(globalMaterial, *global, start + missOffset, handleOf(state.globalMissGroup), handleSize, 0,
                nullptr);
    if (table.hasGlobalHitRecord)
    {
        WriteRecord(globalMaterial, *global, start + hitOffset, handleOf(state.globalHitGroup), handleSize, 0,
                    nullptr);
    }
    for (auto& [material, entry] : table.materialRecords)
    {
        const SPIRVRayTracingProgram& program = *RayTracingProgramOf(*material);
        const LocalProgramEntry& local = state.localPrograms.at(&program);
        if (entry.missRecord != kNoRecord)
        {
            WriteRecord(*material, program,
                        start + missOffset + missStride * static_cast<VkDeviceSize>(entry.missRecord),
                        handleOf(local.missGroup), handleSize, entry.missRecord, &entry.fieldLocations);
        }
        if (entry.hitRecord != kNoRecord)
        {
            WriteRecord(*material, program,
                        start + hitOffset + hitStride * static_cast<VkDeviceSize>(entry.hitRecord),
                        handleOf(local.hitGroup), handleSize, std::max(entry.missRecord, 0),
                        &entry.fieldLocations);
        }
    }

    const VkDeviceAddress address = table.buffer.GetDeviceAddress();
    table.rayGeneration = {address, rayGenerationStride, rayGenerationStride};
    table.miss = {address + missOffset, missStride, missStride * static_cast<VkDeviceSize>(missCount)};
    table.hit = {address + hitOffset, hitStride, hitStride * static_cast<VkDeviceSize>(hitCount)};
    return true;
}

void WriteMaterialValues(const Material& material, const MaterialRecordEntry& entry)
{
    for (const auto& [name, property] : material.properties)
    {
        CopyProperty(property, entry);
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
