// The shader binding table over a global library and a material library whose hit record
// carries a colour and the material's miss index.
#include "ShaderTestFixture.h"

#include "ValidatedDeviceManager.h"

#include "RayTracing/ShaderBindingTable.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ZelvarTests
{
namespace
{
using namespace ZelvarEngine::Rendering;
using namespace ZelvarEngine::Rendering::Vulkan;

// Both stages share one source, and the macro defined for a stage picks which main() is compiled.
// The metadata in SetUp names a ray generation and a miss entry and no hit entry, which is why the
// first test expects no global hit record.
const char* const kGlobalSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(set = 0, binding = 0, rgba32f) uniform image2D _OutputTexture;

#ifdef ZELVAR_RAYGEN
layout(location = 0) rayPayloadEXT vec4 payload;
void main()
{
    imageStore(_OutputTexture, ivec2(gl_LaunchIDEXT.xy), payload);
}
#endif

#ifdef ZELVAR_MISS
layout(location = 0) rayPayloadInEXT vec4 payload;
void main()
{
    payload = vec4(0.0);
}
#endif
)";

// Under std430, color takes bytes 0 to 15 of the record block and _missIndex starts at byte 16,
// the offsets ReadRecord uses. The closest hit and miss stages declare the same block, so hit and
// miss records share one layout and a layout change here must be repeated in ReadRecord.
const char* const kMaterialSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(shaderRecordEXT, std430) buffer Record
{
    vec4 color;
    uint _missIndex;
} record;
layout(location = 0) rayPayloadInEXT vec4 payload;

#ifdef ZELVAR_CLOSEST_HIT
void main()
{
    payload = record.color + float(record._missIndex);
}
#endif

#ifdef ZELVAR_MISS
void main()
{
    payload = record.color;
}
#endif
)";

// One shader record as read back by ReadRecord. The handle points into the table's mapped memory
// and is valid only as long as the table's buffer, while the colour and the miss index are copies.
struct Record
{
    const std::byte* handle;
    float color[4];
    uint32_t missIndex;
};

class ShaderBindingTableTest : public ShaderTest
{
protected:
    // The base SetUp must run first, because it creates the registry and the scratch folder that
    // CompileAs needs.
    void SetUp() override
    {
        ShaderTest::SetUp();
        global = CompileAs<RayTracing::SPIRVRayTracingProgram>(
            "global.lib.glsl", kGlobalSource,
            MetadataJson("2d0a7e3c-8f4b-4c5d-9e6f-7a8b9c0d1e2f", "RayTracing",
                         {{"rayGen", "rayGen"}, {"miss", "miss"}}));
        local = CompileAs<RayTracing::SPIRVRayTracingProgram>(
            "color.lib.glsl", kMaterialSource,
            MetadataJson("3e1b8f4d-9a5c-4d6e-8f7a-8b9c0d1e2f3a", "RayTracing",
                         {{"closestHit", "colorHit"}, {"miss", "colorMiss"}}));
        // CompileAs records a failed compile but still returns null, so this stops SetUp before
        // the null programs are dereferenced below.
        ASSERT_TRUE(global && local);
        globalMaterial = MakeMaterial(global);
        // Only the colour library is passed as a local program. The last test relies on this: a
        // material of the global program has no entry among the pipeline's local programs.
        ASSERT_TRUE(RayTracing::CreatePipelineState(TestBufferFactory().GetFunctions(), *global,
                                                    {local.get()}, 1, 1, state));
    }

    // Each call makes a separate Material over the shared program, so two materials of one program
    // are distinct keys in the table's record map.
    std::shared_ptr<Material> MakeMaterial(const std::shared_ptr<RayTracing::SPIRVRayTracingProgram>& program)
    {
        return std::make_shared<Material>(program, *program->BuildMaterialPropertyList());
    }

    // Built anew for each call from the shared device manager; the factory is handed over as a raw
    // pointer, so the result owns nothing.
    RayTracing::ShaderBindingTableDevice Device() const
    {
        auto& manager = VulkanTestSupport::ValidatedDeviceManager();
        return {manager.GetBufferFactory().get(), manager.GetRayTracingPipelineProperties()};
    }

    // The record at `index` of `region`, read from the table's mapped memory.
    Record ReadRecord(const RayTracing::ShaderBindingTable& table,
                      const VkStridedDeviceAddressRegionKHR& region, int32_t index) const
    {
        // The region's device address less the buffer's gives the region's place in the buffer,
        // which is the same in mapped memory. A region 256 bytes in with a stride of 64 has its
        // record 2 at 256 + 64 * 2 = 384.
        const VkDeviceSize offset = region.deviceAddress - table.buffer.GetDeviceAddress() +
                                    region.stride * static_cast<VkDeviceSize>(index);
        const std::byte* record = table.buffer.GetMapped() + offset;
        const uint32_t handleSize = Device().properties.shaderGroupHandleSize;
        Record read{.handle = record};
        // The shader's block starts right after the group handle. With a handle of 32 bytes, the
        // colour is at bytes 32 to 47 of the record and the miss index at 48.
        std::memcpy(read.color, record + handleSize, sizeof read.color);
        std::memcpy(&read.missIndex, record + handleSize + 16, sizeof read.missIndex);
        return read;
    }

    // Fetches the handles of all groups, which Vulkan packs without gaps, and cuts out the one
    // asked for. With 32 byte handles, group 2 is bytes 64 to 95. The group must be at least 0 and
    // below state.groupCount, as nothing checks it here.
    std::vector<std::byte> GroupHandle(int32_t group) const
    {
        const uint32_t handleSize = Device().properties.shaderGroupHandleSize;
        std::vector<std::byte> handles(static_cast<size_t>(handleSize) * state.groupCount);
        TestBufferFactory().GetFunctions().getRayTracingShaderGroupHandles(
            TestDevice(), state.pipeline.Get(), 0, state.groupCount, handles.size(), handles.data());
        const auto begin = handles.begin() + static_cast<ptrdiff_t>(group) * handleSize;
        return {begin, begin + handleSize};
    }

    std::shared_ptr<RayTracing::SPIRVRayTracingProgram> global;
    std::shared_ptr<RayTracing::SPIRVRayTracingProgram> local;
    std::shared_ptr<Material> globalMaterial;
    RayTracing::RayTracingPipelineState state;
};

TEST_F(ShaderBindingTableTest, MaterialsOfOneProgramGetTheirOwnRecordsOnTheProgramsGroups)
{
    const auto red = MakeMaterial(local);
    const auto blue = MakeMaterial(local);
    red->SetColor("color", {1.0f, 0.0f, 0.0f, 1.0f});
    blue->SetColor("color", {0.0f, 0.0f, 1.0f, 1.0f});
    RayTracing::ShaderBindingTable table;

    // Red is listed twice on purpose: a repeated material must share one record, so three list
    // entries give two records.
    ASSERT_TRUE(
        RayTracing::BuildShaderBindingTable(Device(), *globalMaterial, {red, blue, red}, state, table));
    // The colours and miss indices checked below are read only after this pass has written each
    // material's values through its entry.
    for (const auto& [material, entry] : table.materialRecords)
    {
        RayTracing::WriteMaterialValues(*material, entry);
    }

    ASSERT_EQ(table.materialRecords.size(), 2u);
    const RayTracing::MaterialRecordEntry& redEntry = table.materialRecords.at(red);
    const RayTracing::MaterialRecordEntry& blueEntry = table.materialRecords.at(blue);
    // The global miss record comes first; the global library has no hit group.
    EXPECT_EQ(std::tuple(redEntry.missRecord, blueEntry.missRecord), std::tuple(1, 2));
    // Without a global hit record the materials' hit records start at 0, while their miss records
    // start at 1. A material's hit and miss indices therefore differ, and mixing them up makes the
    // checks below fail.
    EXPECT_EQ(std::tuple(redEntry.hitRecord, blueEntry.hitRecord), std::tuple(0, 1));
    EXPECT_FALSE(table.hasGlobalHitRecord);
    EXPECT_EQ(table.hit.size, 2 * table.hit.stride);
    // One global miss record plus one for each of the two materials.
    EXPECT_EQ(table.miss.size, 3 * table.miss.stride);
    // Vulkan requires a region's start address to be a multiple of the base alignment, which can
    // be larger than the alignment of a single handle.
    EXPECT_EQ(table.hit.deviceAddress % Device().properties.shaderGroupBaseAlignment, 0u);

    // Both materials use the same program, so their hit records must begin with the same group
    // handle and differ only in the values after it.
    const RayTracing::LocalProgramEntry& groups = state.localPrograms.at(local.get());
    const std::vector<std::byte> hitHandle = GroupHandle(groups.hitGroup);
    // The blue channel, index 2, is 0 for red and 1 for blue, so swapped or shared records would
    // show up here.
    for (const auto& [entry, blueValue] : {std::pair{&redEntry, 0.0f}, std::pair{&blueEntry, 1.0f}})
    {
        const Record hit = ReadRecord(table, table.hit, entry->hitRecord);
        EXPECT_EQ(std::memcmp(hit.handle, hitHandle.data(), hitHandle.size()), 0);
        EXPECT_EQ(hit.color[2], blueValue);
        // The hit record carries the index of its own material's miss record: 1 for red and 2 for
        // blue.
        EXPECT_EQ(hit.missIndex, static_cast<uint32_t>(entry->missRecord));
        const Record miss = ReadRecord(table, table.miss, entry->missRecord);
        EXPECT_EQ(miss.color[2], blueValue);
        EXPECT_EQ(miss.missIndex, static_cast<uint32_t>(entry->missRecord));
    }
    const std::vector<std::byte> rayGenerationHandle = GroupHandle(state.rayGenerationGroup);
    EXPECT_EQ(std::memcmp(ReadRecord(table, table.rayGeneration, 0).handle, rayGenerationHandle.data(),
                          rayGenerationHandle.size()),
              0);
}

TEST_F(ShaderBindingTableTest, EditedValuesAreCopiedIntoTheirRecordsWithoutConsumingTheMaterialsChanges)
{
    const auto material = MakeMaterial(local);
    RayTracing::ShaderBindingTable table;
    ASSERT_TRUE(RayTracing::BuildShaderBindingTable(Device(), *globalMaterial, {material}, state, table));
    // The entry is a reference into the table's map, so it must not be used after the table is
    // rebuilt or destroyed.
    const RayTracing::MaterialRecordEntry& entry = table.materialRecords.at(material);

    // Editing after the build means the new colour can reach the record only through the write
    // below, without another build.
    material->SetColor("color", {0.25f, 0.5f, 0.75f, 1.0f});
    RayTracing::WriteMaterialValues(*material, entry);

    const Record hit = ReadRecord(table, table.hit, entry.hitRecord);
    // These four values have exact binary forms, so comparing floats for equality is sound.
    EXPECT_EQ(std::vector<float>(hit.color, hit.color + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // Another view of the same material must still see the edit.
    EXPECT_FALSE(material->changedProperties.empty());
}

TEST_F(ShaderBindingTableTest, AMaterialOutsideThePipelineGetsNoRecordAndIsReported)
{
    const auto stranger = MakeMaterial(global);
    const auto material = MakeMaterial(local);
    // Counted before the build, so that the check at the end sees only what is logged from here
    // on.
    const size_t logBefore = ZelvarEngine::Logger::GetCount();
    RayTracing::ShaderBindingTable table;

    // The stranger is left out but the build still succeeds for the remaining material.
    ASSERT_TRUE(
        RayTracing::BuildShaderBindingTable(Device(), *globalMaterial, {stranger, material}, state, table));

    EXPECT_FALSE(table.materialRecords.contains(stranger));
    // The stranger comes first in the list, so index 0 here shows that a skipped material leaves
    // no gap in the records.
    EXPECT_EQ(table.materialRecords.at(material).hitRecord, 0);
    EXPECT_GT(ZelvarEngine::Logger::GetCount(), logBefore);
}
}  // namespace
}  // namespace ZelvarTests
