// Triangle mesh in the GPU's vertex layout: 32-byte vertices, 32-bit indices.
#pragma once

#include <ZelvarEngine/Math/Vector3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine
{
namespace Rendering
{
class GPUMeshController;
}

struct Vertex
{
    Vector3 position;  // byte 0
    float u = 0.0f;    // byte 12
    float v = 0.0f;    // byte 16
    Vector3 normal;    // byte 20
};
static_assert(sizeof(Vertex) == 32);
static_assert(offsetof(Vertex, position) == 0 && offsetof(Vertex, u) == 12 && offsetof(Vertex, normal) == 20);

class Mesh
{
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::string name = {});

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_vertices.size()); }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_indices.size()); }
    // Bytes the mesh takes on the GPU: vertices x 32 + indices x 4.
    uint64_t GetTotalSize() const;
    // Copy the raw vertex (index) bytes to `destination`, which must hold them.
    void CopyVertexData(void* destination) const;
    void CopyIndexData(void* destination) const;

    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_indices; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool IsUploadedToGPU() const { return m_gpuHandle != nullptr; }
    const std::shared_ptr<Rendering::GPUMeshController>& GetGPUHandle() const { return m_gpuHandle; }
    void SetGPUHandle(std::shared_ptr<Rendering::GPUMeshController> handle)
    {
        m_gpuHandle = std::move(handle);
    }
    // Drops the GPU handle (breaking the mesh <-> controller cycle).
    void Release() { m_gpuHandle.reset(); }

private:
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::string m_name;
    std::shared_ptr<Rendering::GPUMeshController> m_gpuHandle;
};
}  // namespace ZelvarEngine
