/*
 * Creates the buffers that ray tracing needs directly through the buffer factory, without building
 * or tracing anything, and checks their sizes, addresses and alignment. A helper asks the device
 * how much storage and scratch memory a one-triangle structure takes, and the first two tests use
 * its answer as a realistic size. The tests on acceleration structures and scratch memory also
 * check that a size of zero gives an empty object. The last test covers the shader binding table's
 * mapping and what a move does to it.
 */
#include "Core/Resources/AccelerationStructure.h"
#include "Core/Resources/ScratchBuffer.h"
#include "Core/Resources/ShaderBindingTableBuffer.h"
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace RendererTests
{
namespace
{
using RayTracingResourceTest = RendererTest;

// Storage and scratch sizes the device asks for one triangle's bottom-level structure.
VkAccelerationStructureBuildSizesInfoKHR OneTriangleBuildSizes()
{
    const Vulkan::DeviceFunctions& functions = Manager().GetBufferFactory()->GetFunctions();
    // No vertex or index addresses are set, because the size query goes by formats, counts and
    // flags and does not read the geometry. The highest vertex index is 2, for three vertices.
    const VkAccelerationStructureGeometryKHR geometry{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR,
        .geometryType = VK_GEOMETRY_TYPE_TRIANGLES_KHR,
        .geometry = {.triangles = {.sType =
                                       VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_TRIANGLES_DATA_KHR,
                                   .vertexFormat = VK_FORMAT_R32G32B32_SFLOAT,
                                   .vertexStride = 32,
                                   .maxVertex = 2,
                                   .indexType = VK_INDEX_TYPE_UINT32}},
    };
    const VkAccelerationStructureBuildGeometryInfoKHR build{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR,
        .type = VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR,
        .mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR,
        .geometryCount = 1,
        .pGeometries = &geometry,
    };
    // The query takes an array with one maximum primitive count per geometry; a single geometry
    // makes a single variable enough.
    const uint32_t triangleCount = 1;
    VkAccelerationStructureBuildSizesInfoKHR sizes{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
    functions.getAccelerationStructureBuildSizes(
        functions.device, VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR, &build, &triangleCount, &sizes);
    return sizes;
}
}  // namespace

TEST_F(RayTracingResourceTest, AccelerationStructuresLiveOnTheirOwnStorage)
{
    const VkAccelerationStructureBuildSizesInfoKHR sizes = OneTriangleBuildSizes();
    ASSERT_GT(sizes.accelerationStructureSize, 0u);
    const Vulkan::VulkanBufferFactory& factory = *Manager().GetBufferFactory();

    // Creation reserves storage and makes the handle but builds nothing, so the bottom-level size
    // can serve for the top-level structure as well.
    const auto bottom = Vulkan::AccelerationStructure::Create(
        factory, VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR, sizes.accelerationStructureSize);
    const auto top = Vulkan::AccelerationStructure::Create(
        factory, VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR, sizes.accelerationStructureSize);

    ASSERT_TRUE(bottom);
    ASSERT_TRUE(top);
    EXPECT_EQ(bottom.GetType(), VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR);
    EXPECT_EQ(top.GetType(), VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR);
    EXPECT_EQ(bottom.GetBuffer().GetSize(), sizes.accelerationStructureSize);
    EXPECT_NE(bottom.GetDeviceAddress(), 0u);
    // Different addresses show that the two structures do not share storage.
    EXPECT_NE(bottom.GetDeviceAddress(), top.GetDeviceAddress());
    EXPECT_FALSE(
        Vulkan::AccelerationStructure::Create(factory, VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR, 0));
}

TEST_F(RayTracingResourceTest, ScratchAddressesMeetTheDeviceScratchAlignment)
{
    const VkPhysicalDeviceAccelerationStructurePropertiesKHR& properties =
        Manager().GetAccelerationStructureProperties();
    const VkDeviceSize alignment = properties.minAccelerationStructureScratchOffsetAlignment;
    // Guards the remainder below against a division by zero.
    ASSERT_GT(alignment, 0u);
    // Besides a real scratch size, 1 and 4099 are tried because they are not multiples of any
    // alignment above 1.
    for (const VkDeviceSize size :
         {OneTriangleBuildSizes().buildScratchSize, VkDeviceSize{1}, VkDeviceSize{4099}})
    {
        const auto scratch = Vulkan::ScratchBuffer::Create(*Manager().GetBufferFactory(), size, properties);
        ASSERT_TRUE(scratch) << size;
        EXPECT_EQ(scratch.GetDeviceAddress() % alignment, 0u) << size;
        // The size reported is the one asked for, without any padding needed to align the address.
        EXPECT_EQ(scratch.GetSize(), size);
    }
    EXPECT_FALSE(Vulkan::ScratchBuffer::Create(*Manager().GetBufferFactory(), 0, properties));
}

TEST_F(RayTracingResourceTest, ShaderBindingTablesStayMappedAtAGroupAlignedAddress)
{
    const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& properties =
        Manager().GetRayTracingPipelineProperties();
    ASSERT_GT(properties.shaderGroupBaseAlignment, 0u);
    // Room for three groups at the base alignment; an alignment of 64 would give 192 bytes.
    const VkDeviceSize size = 3 * properties.shaderGroupBaseAlignment;
    auto table = Vulkan::ShaderBindingTableBuffer::Create(*Manager().GetBufferFactory(), size, properties);

    ASSERT_TRUE(table);
    EXPECT_EQ(table.GetDeviceAddress() % properties.shaderGroupBaseAlignment, 0u);
    EXPECT_EQ(table.GetSize(), size);
    // Every usable byte is writable through the mapping.
    std::memset(table.GetMapped(), 0xAB, size);
    // A moved table keeps its one mapping; the moved-from one releases nothing.
    std::byte* const mapped = table.GetMapped();
    const Vulkan::ShaderBindingTableBuffer moved = std::move(table);
    EXPECT_EQ(moved.GetMapped(), mapped);
    // Reads the last byte through the new owner, index 191 for a 192-byte table, to show that the
    // mapping and its contents outlived the move.
    EXPECT_EQ(moved.GetMapped()[size - 1], std::byte{0xAB});
    EXPECT_FALSE(table);  // NOLINT(bugprone-use-after-move): the moved-from state is what is checked
}
}  // namespace RendererTests
