/*
 * Turns a pipeline's shader group handles and its materials' values into one mapped buffer that
 * the trace call reads through three address regions. BuildShaderBindingTable works in two passes
 * over the same materials: PlanLayout hands out record indexes and sizes the regions, then
 * WriteRecords puts handles and global values at those places. For scene materials the second pass
 * only notes where each property's bytes belong, so WriteMaterialValues has to run afterwards to
 * put the values in. The noted addresses point into the table's buffer and last only as long as it
 * does.
 */
#include "RayTracing/ShaderBindingTable.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
constexpr const char* kMissIndexField = "_missIndex";

// Rounds up to the next multiple by integer division, so any non-zero alignment works, not just
// powers of two: size 40 with alignment 32 gives 71 / 32 * 32 = 64.
VkDeviceSize AlignUp(VkDeviceSize size, VkDeviceSize alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

// Null when the material has no program or one of another kind; callers test for this before using
// the result.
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
            // This field is filled from the caller's argument and not from a property, even if the
            // material has one of that name. The copy is cut to the field's size.
            std::memcpy(address, &missIndex,
                        std::min<size_t>(sizeof missIndex, static_cast<size_t>(field.size)));
            continue;
        }
        const auto property = material.properties.find(field.name);
        if (property == material.properties.end())
        {
            // A field without a matching property is left unwritten, and no address is kept for
            // it.
            continue;
        }
        // Without `locations` the value is copied once and its address forgotten, so later edits
        // to that property do not reach the record through this table.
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

// Size needed to index a list by property index: the highest index plus one, so indexes 0 and 3
// give 4. Negative indexes count as 0, and a material without properties gives 0.
size_t PropertyIndexCount(const Material& material)
{
    size_t count = 0;
    for (const auto& [name, property] : material.properties)
    {
        count = std::max(count, static_cast<size_t>(std::max(property.index, 0)) + 1);
    }
    return count;
}

// Writes one property to every field kept for it, which can be two places when the material has
// both a miss and a hit record. A negative index, or one beyond the list sized at build time, is
// skipped.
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

// Where the records go: each region's offset and stride, and how many records it holds.
struct TableLayout
{
    int32_t missCount = 1;
    int32_t hitCount = 0;
    VkDeviceSize rayGenerationStride = 0;
    VkDeviceSize missStride = 0;
    VkDeviceSize hitStride = 0;
    VkDeviceSize missOffset = 0;
    VkDeviceSize hitOffset = 0;
    VkDeviceSize total = 0;
};

// The pipeline's group handles, `size` bytes each.
struct GroupHandles
{
    const std::vector<std::byte>& bytes;
    uint32_t size = 0;

    // Handles lie back to back, so group 2 with 32-byte handles starts at byte 64. Must not be
    // called with kNoGroup.
    const std::byte* Of(int32_t group) const { return bytes.data() + static_cast<size_t>(group) * size; }
};

// Gives each material of the scene its record indexes (in `table.materialRecords`) and sizes the
// regions after their largest record.
TableLayout PlanLayout(const SPIRVRayTracingProgram& global,
                       const std::vector<std::shared_ptr<Material>>& materials,
                       const RayTracingPipelineState& state,
                       const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& properties,
                       ShaderBindingTable& table)
{
    const uint32_t handleSize = properties.shaderGroupHandleSize;
    const VkDeviceSize handleAlignment = properties.shaderGroupHandleAlignment;
    const VkDeviceSize baseAlignment = properties.shaderGroupBaseAlignment;

    // Record indexes, and the largest record each region holds.
    const VkDeviceSize globalRecord = handleSize + global.GetShaderRecordSize();
    table.hasGlobalHitRecord = state.globalHitGroup != kNoGroup;
    TableLayout layout{.missCount = 1, .hitCount = table.hasGlobalHitRecord ? 1 : 0};
    VkDeviceSize missRecord = globalRecord;
    // Starting at 0 gives the hit region a zero stride when no group contributes a record to it.
    VkDeviceSize hitRecord = table.hasGlobalHitRecord ? globalRecord : 0;
    for (const std::shared_ptr<Material>& material : materials)
    {
        // A null material and one without a ray-tracing program both end up as a null key, so the
        // single lookup below rejects them along with unknown programs.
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
            // Counting a repeated material again would overwrite its indexes and leave unused
            // records behind.
            continue;
        }
        MaterialRecordEntry& entry = table.materialRecords[material];
        entry.fieldLocations.resize(PropertyIndexCount(*material));
        const VkDeviceSize record = handleSize + program->GetShaderRecordSize();
        if (local->second.missGroup != kNoGroup)
        {
            // Index 0 belongs to the global miss record, so the first material with a miss group
            // gets 1.
            entry.missRecord = layout.missCount++;
            missRecord = std::max(missRecord, record);
        }
        if (local->second.hitGroup != kNoGroup)
        {
            // Starts at 1 when there is a global hit record and at 0 otherwise.
            entry.hitRecord = layout.hitCount++;
            hitRecord = std::max(hitRecord, record);
        }
    }

    // One stride serves a whole region, so its largest record decides it. With handle alignment
    // 32, base alignment 64, a global record of 40 bytes, a global hit group and one material
    // adding a 72-byte miss record, the strides are 64, 96 and 64; misses start at 64, hits at 64
    // + 2 * 96 = 256, and the total is 320.
    layout.rayGenerationStride = AlignUp(globalRecord, handleAlignment);
    layout.missStride = AlignUp(missRecord, handleAlignment);
    layout.hitStride = AlignUp(hitRecord, handleAlignment);
    layout.missOffset = AlignUp(layout.rayGenerationStride, baseAlignment);
    layout.hitOffset = AlignUp(
        layout.missOffset + layout.missStride * static_cast<VkDeviceSize>(layout.missCount), baseAlignment);
    layout.total = AlignUp(layout.hitOffset + layout.hitStride * static_cast<VkDeviceSize>(layout.hitCount),
                           baseAlignment);
    return layout;
}

// Writes every record at its place in the mapped table: the global library's records, then each
// material's, keeping where its values go.
void WriteRecords(const Material& globalMaterial, const SPIRVRayTracingProgram& global,
                  const RayTracingPipelineState& state, const GroupHandles& handles,
                  const TableLayout& layout, ShaderBindingTable& table)
{
    std::byte* const start = table.buffer.GetMapped();
    // Miss index 0 sends rays traced from the global library's shaders to the global miss record.
    WriteRecord(globalMaterial, global, start, handles.Of(state.rayGenerationGroup), handles.size, 0,
                nullptr);
    WriteRecord(globalMaterial, global, start + layout.missOffset, handles.Of(state.globalMissGroup),
                handles.size, 0, nullptr);
    if (table.hasGlobalHitRecord)
    {
        WriteRecord(globalMaterial, global, start + layout.hitOffset, handles.Of(state.globalHitGroup),
                    handles.size, 0, nullptr);
    }
    for (auto& [material, entry] : table.materialRecords)
    {
        // The lookups cannot fail for entries PlanLayout added, since it only adds materials whose
        // program is in `localPrograms`.
        const SPIRVRayTracingProgram& program = *RayTracingProgramOf(*material);
        const LocalProgramEntry& local = state.localPrograms.at(&program);
        if (entry.missRecord != kNoRecord)
        {
            WriteRecord(
                *material, program,
                start + layout.missOffset + layout.missStride * static_cast<VkDeviceSize>(entry.missRecord),
                handles.Of(local.missGroup), handles.size, entry.missRecord, &entry.fieldLocations);
        }
        if (entry.hitRecord != kNoRecord)
        {
            // A material without its own miss record has -1 here, and the clamp to 0 points its
            // hit shaders at the global miss record.
            WriteRecord(
                *material, program,
                start + layout.hitOffset + layout.hitStride * static_cast<VkDeviceSize>(entry.hitRecord),
                handles.Of(local.hitGroup), handles.size, std::max(entry.missRecord, 0),
                &entry.fieldLocations);
        }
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
    // The query fills one handle per group in group order, which is the layout GroupHandles
    // indexes.
    std::vector<std::byte> handles(static_cast<size_t>(handleSize) * state.groupCount);
    const DeviceFunctions& functions = device.factory->GetFunctions();
    functions.getRayTracingShaderGroupHandles(functions.device, state.pipeline.Get(), 0, state.groupCount,
                                              handles.size(), handles.data());

    // Expects a table without earlier entries: a material already in `materialRecords` would be
    // taken for a duplicate and keep its old indexes.
    const TableLayout layout = PlanLayout(*global, materials, state, device.properties, table);
    table.buffer = ShaderBindingTableBuffer::Create(*device.factory, layout.total, device.properties);
    if (!table.buffer)
    {
        Logger::LogError("Ray tracing: could not create the shader binding table");
        return false;
    }
    WriteRecords(globalMaterial, *global, state, {handles, handleSize}, layout, table);

    const VkDeviceAddress address = table.buffer.GetDeviceAddress();
    // Vulkan requires the ray-generation region's size to equal its stride, so it covers exactly
    // one record.
    table.rayGeneration = {address, layout.rayGenerationStride, layout.rayGenerationStride};
    table.miss = {address + layout.missOffset, layout.missStride,
                  layout.missStride * static_cast<VkDeviceSize>(layout.missCount)};
    table.hit = {address + layout.hitOffset, layout.hitStride,
                 layout.hitStride * static_cast<VkDeviceSize>(layout.hitCount)};
    return true;
}

// Call after BuildShaderBindingTable, which fills `entry` with addresses but not with material
// values. The same call serves later edits, as the addresses do not move while the buffer lives.
void WriteMaterialValues(const Material& material, const MaterialRecordEntry& entry)
{
    for (const auto& [name, property] : material.properties)
    {
        CopyProperty(property, entry);
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
