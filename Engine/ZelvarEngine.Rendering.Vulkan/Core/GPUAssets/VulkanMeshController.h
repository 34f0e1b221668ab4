// A mesh's GPU copy: device-local vertex and index buffers, attached to the mesh as its GPU handle.
// The copy keeps the counts it was made with and frees its buffers when its last user drops it:
// a mesh re-imported in place gets a new copy while views still drawing the old one stay valid.
#pragma once

#include "Core/Frame/ViewFrustum.h"
#include "Core/Resources/BlasBuildInfo.h"
#include "Core/Resources/DeviceFunctions.h"
#include "Core/Resources/VulkanBuffer.h"

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Rendering/GPUAssetManager.h>

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanMeshController : public GPUMeshController
{
public:
    explicit VulkanMeshController(std::shared_ptr<Mesh> mesh);

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    // Both buffers exist and there is something to draw.
    bool IsDrawable() const { return m_vertexBuffer && m_indexBuffer; }
    uint32_t GetIndexCount() const { return m_indexCount; }
    uint32_t GetVertexCount() const { return m_vertexCount; }
    // Holds every vertex the copy was made with, in the mesh's own space.
    const BoundingSphere& GetBoundingSphere() const { return m_boundingSphere; }

    // Fills `info` for a bottom-level build over this mesh's triangles (index count / 3 of
    // them; a remainder is ignored). False when the mesh has no drawable GPU copy or no whole
    // triangle.
    bool GetBlasBuildInfo(const DeviceFunctions& functions, BlasBuildInfo& info) const;

    VulkanBuffer& GetVertexBuffer() { return m_vertexBuffer; }
    VulkanBuffer& GetIndexBuffer() { return m_indexBuffer; }
    const VulkanBuffer& GetVertexBuffer() const { return m_vertexBuffer; }
    const VulkanBuffer& GetIndexBuffer() const { return m_indexBuffer; }

private:
    std::shared_ptr<Mesh> m_mesh;
    uint32_t m_vertexCount;
    uint32_t m_indexCount;
    BoundingSphere m_boundingSphere;
    VulkanBuffer m_vertexBuffer;
    VulkanBuffer m_indexBuffer;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
