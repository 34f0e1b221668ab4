/*
 * Takes over a vertex and an index array and copies each out as raw bytes into memory the caller
 * provides.
 */
#include <ZelvarEngine/Assets/Mesh.h>

#include <cstring>

namespace ZelvarEngine
{
Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::string name)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices)), m_name(std::move(name))
{
}

uint64_t Mesh::GetTotalSize() const
{
    return static_cast<uint64_t>(m_vertices.size()) * sizeof(Vertex) +
           static_cast<uint64_t>(m_indices.size()) * sizeof(uint32_t);
}

void Mesh::CopyVertexData(void* destination) const
{
    // data() of an empty vector may be null, which memcpy does not accept even for zero bytes. The
    // destination needs room for size() * sizeof(Vertex) bytes.
    if (!m_vertices.empty())
    {
        std::memcpy(destination, m_vertices.data(), m_vertices.size() * sizeof(Vertex));
    }
}

void Mesh::CopyIndexData(void* destination) const
{
    if (!m_indices.empty())
    {
        std::memcpy(destination, m_indices.data(), m_indices.size() * sizeof(uint32_t));
    }
}
}  // namespace ZelvarEngine
