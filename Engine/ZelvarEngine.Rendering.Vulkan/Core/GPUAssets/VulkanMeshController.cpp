/*
 * Records a mesh's counts and bounds at construction, then describes its GPU buffers as one
 * triangle geometry for a bottom-level acceleration structure build. The description is refused
 * until both buffers exist, and the storage sizes come from a device query over it. Nothing is
 * built here: the caller gets the filled info and records the build itself.
 */
#include "Core/GPUAssets/VulkanMeshController.h"

namespace ZelvarEngine::Rendering::Vulkan
{
// The mesh pointer is declared first, so it is already moved in when the later initializers read
// it. A null mesh gives zero counts and a default sphere.
VulkanMeshController::VulkanMeshController(std::shared_ptr<Mesh> mesh)
    : m_mesh(std::move(mesh)),
      m_vertexCount(m_mesh ? m_mesh->GetVertexCount() : 0),
      m_indexCount(m_mesh ? m_mesh->GetIndexCount() : 0),
      m_boundingSphere(m_mesh ? MeshBoundingSphere(*m_mesh) : BoundingSphere{})
{
}

bool VulkanMeshController::GetBlasBuildInfo(const DeviceFunctions& functions, BlasBuildInfo& info) const
{
    // Integer division drops a partial triangle: 10 indices give 3 primitives, 2 give none.
    const uint32_t primitiveCount = GetIndexCount() / 3;
    // The vertex count check also keeps maxVertex below from wrapping, since 0 - 1 is 4294967295
    // unsigned.
    if (!IsDrawable() || primitiveCount == 0 || GetVertexCount() == 0)
    {
        return false;
    }
    info.geometry = {
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR,
        .geometryType = VK_GEOMETRY_TYPE_TRIANGLES_KHR,
        .geometry = {.triangles =
                         {
                             .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_TRIANGLES_DATA_KHR,
                             // Position is the first 12 bytes of each 32-byte vertex.
                             .vertexFormat = VK_FORMAT_R32G32B32_SFLOAT,
                             .vertexData = {.deviceAddress = m_vertexBuffer.GetDeviceAddress()},
                             .vertexStride = 32,
                             // The highest index the triangles may use.
                             .maxVertex = GetVertexCount() - 1,
                             .indexType = VK_INDEX_TYPE_UINT32,
                             .indexData = {.deviceAddress = m_indexBuffer.GetDeviceAddress()},
                         }},
        .flags = VK_GEOMETRY_OPAQUE_BIT_KHR,
    };
    // Destination and scratch addresses stay null; the size query does not read them, but a build
    // needs them set.
    info.buildInfo = {
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR,
        .type = VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR,
        .flags = VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_BUILD_BIT_KHR,
        .mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR,
        .geometryCount = 1,
        .pGeometries = &info.geometry,
    };
    info.primitiveCount = primitiveCount;
    info.sizes = {.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
    functions.getAccelerationStructureBuildSizes(functions.device,
                                                 VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR,
                                                 &info.buildInfo, &primitiveCount, &info.sizes);
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
