// What a camera can see, for leaving out entities before their draws are recorded: bounding
// spheres of meshes and the six planes of a view-projection matrix.
#pragma once

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <array>

namespace ZelvarEngine::Rendering::Vulkan
{
struct BoundingSphere
{
    Vector3 centre;
    float radius = 0.0f;
};

// A sphere holding every vertex of `mesh`, centred on the vertices' box.
BoundingSphere MeshBoundingSphere(const Mesh& mesh);
// `local` placed by `model`: the centre moved, the radius grown by the largest axis scale.
BoundingSphere TransformedSphere(const BoundingSphere& local, const Matrix4& model);

class ViewFrustum
{
public:
    // The volume `viewProjection` maps into clip space (x and y within [-w, w], depth within [0, w]).
    explicit ViewFrustum(const Matrix4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes, so nothing it holds can
    // be seen; a sphere near a corner may still count as seen.
    bool MaySee(const BoundingSphere& sphere) const;

private:
    struct Plane
    {
        Vector3 normal;  // pointing inwards, unit length
        float distance = 0.0f;
    };
    std::array<Plane, 6> m_planes;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
