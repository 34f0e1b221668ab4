/*
 * Encloses a mesh's vertices in a sphere, carries that sphere along with a model matrix, and tests
 * it against six planes read from the rows of a view-projection matrix. The mesh sphere depends on
 * the vertices alone, so it stays valid while the model matrix changes. MaySee needs the sphere in
 * the space the view-projection matrix starts from, which is what TransformedSphere produces from
 * the local one.
 */
#include "Core/Frame/ViewFrustum.h"

#include <algorithm>
#include <cmath>

namespace ZelvarEngine::Rendering::Vulkan
{
BoundingSphere MeshBoundingSphere(const Mesh& mesh)
{
    const std::vector<Vertex>& vertices = mesh.GetVertices();
    // front() below needs at least one vertex; an empty mesh gets a sphere of radius 0.
    if (vertices.empty())
    {
        return {};
    }
    Vector3 low = vertices.front().position;
    Vector3 high = low;
    for (const Vertex& vertex : vertices)
    {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
               std::min(low.z, vertex.position.z)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                std::max(high.z, vertex.position.z)};
    }
    // The radius starts at 0 and grows to the farthest vertex. Vertices (0,0,0), (4,0,0) and
    // (0,2,0) give centre (2,1,0) and radius sqrt(5).
    BoundingSphere sphere{.centre = (low + high) * 0.5f};
    for (const Vertex& vertex : vertices)
    {
        sphere.radius = std::max(sphere.radius, (vertex.position - sphere.centre).Length());
    }
    return sphere;
}

BoundingSphere TransformedSphere(const BoundingSphere& local, const Matrix4& model)
{
    float largestScale = 0.0f;
    // The first three columns are the images of the local axes, so their lengths are the scales.
    // With scales 1, 3 and 2, a radius of 2 becomes 6.
    for (int column = 0; column < 3; ++column)
    {
        const Vector3 axis{model(0, column), model(1, column), model(2, column)};
        largestScale = std::max(largestScale, axis.Length());
    }
    return {.centre = model.TransformPoint(local.centre), .radius = local.radius * largestScale};
}

ViewFrustum::ViewFrustum(const Matrix4& viewProjection)
{
    // A point p is inside when row3·p ± rowN·p >= 0 for x and y, and row2·p >= 0 and
    // row3·p - row2·p >= 0 for depth.
    const auto row = [&](int index)
    {
        return std::array<float, 4>{viewProjection(index, 0), viewProjection(index, 1),
                                    viewProjection(index, 2), viewProjection(index, 3)};
    };
    const std::array<float, 4> x = row(0);
    const std::array<float, 4> y = row(1);
    const std::array<float, 4> z = row(2);
    const std::array<float, 4> w = row(3);
    const auto plane = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float sign)
    {
        const Vector3 normal{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]};
        const float length = normal.Length();
        // A zero normal would divide by zero; scale 0 turns it into a plane that rejects no
        // sphere.
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        return Plane{normal * scale, (a[3] + sign * b[3]) * scale};
    };
    // Depth starts at 0 and not at -w, so the near plane is row 2 alone, added to a row of zeros.
    const std::array<float, 4> none{};
    m_planes = {plane(w, x, 1.0f),  plane(w, x, -1.0f),   plane(w, y, 1.0f),
                plane(w, y, -1.0f), plane(z, none, 1.0f), plane(w, z, -1.0f)};
}

bool ViewFrustum::MaySee(const BoundingSphere& sphere) const
{
    // Unit normals make the left side a distance: at -1.5 a sphere of radius 2 passes and one of
    // radius 1 fails.
    return std::ranges::all_of(
        m_planes, [&](const Plane& plane)
        { return plane.normal.Dot(sphere.centre) + plane.distance >= -sphere.radius; });
}
}  // namespace ZelvarEngine::Rendering::Vulkan
