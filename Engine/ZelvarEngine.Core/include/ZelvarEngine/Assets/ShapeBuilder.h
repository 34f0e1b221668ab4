// Procedural meshes with outward normals and [0, 1] texture coordinates; triangles wind
// counter-clockwise around their normals (right-hand rule).
#pragma once

#include <ZelvarEngine/Assets/Mesh.h>

#include <cstdint>
#include <memory>

namespace ZelvarEngine
{
class ShapeBuilder
{
public:
    // UV sphere centred at the origin: (segments + 1) x (rings + 1) vertices,
    // segments x rings x 6 indices; u runs around +Y, v from the top (0) to the bottom (1).
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, uint32_t segments = 32,
                                              uint32_t rings = 16);
    // Plane in XZ at y = 0 facing +Y, centred at the origin, subdivided into
    // subdivisions x subdivisions quads; u follows +X, v follows +Z.
    static std::shared_ptr<Mesh> CreatePlane(float width = 1.0f, float depth = 1.0f,
                                             uint32_t subdivisions = 1);
};
}  // namespace ZelvarEngine
