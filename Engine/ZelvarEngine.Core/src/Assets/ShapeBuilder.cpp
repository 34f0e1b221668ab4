/*
 * Generates indexed triangle meshes centred on the origin. Both shapes first fill a grid of
 * vertices row by row, then join neighbouring rows with two triangles per cell. The index formulas
 * rely on that order: a vertex sits at row * stride + column, where stride is one more than the
 * number of cells in a row.
 */
#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZelvarEngine
{
std::shared_ptr<Mesh> ShapeBuilder::CreateSphere(float radius, uint32_t segments, uint32_t rings)
{
    // Fewer than 3 segments or 2 rings would enclose no volume. The smallest sphere has 4 * 3 = 12
    // vertices and 3 * 2 * 6 = 36 indices.
    segments = std::max(segments, 3u);
    rings = std::max(rings, 2u);
    std::vector<Vertex> vertices;
    vertices.reserve((segments + 1) * (rings + 1));
    for (uint32_t ring = 0; ring <= rings; ++ring)
    {
        const float v = static_cast<float>(ring) / rings;
        const float polar = v * std::numbers::pi_v<float>;
        // The last segment repeats the position of the first with u = 1 instead of 0, so the
        // texture does not run backwards across the closing cell.
        for (uint32_t segment = 0; segment <= segments; ++segment)
        {
            const float u = static_cast<float>(segment) / segments;
            const float azimuth = u * 2.0f * std::numbers::pi_v<float>;
            const Vector3 normal{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                 std::sin(polar) * std::sin(azimuth)};
            vertices.push_back({normal * radius, u, v, normal});
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve(segments * rings * 6);
    const uint32_t stride = segments + 1;
    for (uint32_t ring = 0; ring < rings; ++ring)
    {
        for (uint32_t segment = 0; segment < segments; ++segment)
        {
            const uint32_t topLeft = ring * stride + segment;
            const uint32_t bottomLeft = topLeft + stride;
            // With a positive radius this winding makes the cross product of the first two edges
            // point outwards. In cells touching a pole, one of the two triangles collapses to
            // practically no area.
            indices.insert(indices.end(),
                           {topLeft, topLeft + 1, bottomLeft, topLeft + 1, bottomLeft + 1, bottomLeft});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices), "Sphere");
}

std::shared_ptr<Mesh> ShapeBuilder::CreatePlane(float width, float depth, uint32_t subdivisions)
{
    subdivisions = std::max(subdivisions, 1u);
    std::vector<Vertex> vertices;
    vertices.reserve((subdivisions + 1) * (subdivisions + 1));
    for (uint32_t row = 0; row <= subdivisions; ++row)
    {
        const float v = static_cast<float>(row) / subdivisions;
        for (uint32_t column = 0; column <= subdivisions; ++column)
        {
            const float u = static_cast<float>(column) / subdivisions;
            vertices.push_back({{(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, u, v, {0.0f, 1.0f, 0.0f}});
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve(subdivisions * subdivisions * 6);
    const uint32_t stride = subdivisions + 1;
    for (uint32_t row = 0; row < subdivisions; ++row)
    {
        for (uint32_t column = 0; column < subdivisions; ++column)
        {
            const uint32_t corner = row * stride + column;
            // Wound so that the edge cross product points along +y, like the normal. One
            // subdivision gives 0, 2, 1 and 1, 2, 3.
            indices.insert(indices.end(), {corner, corner + stride, corner + 1, corner + 1, corner + stride,
                                           corner + stride + 1});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices), "Plane");
}
}  // namespace ZelvarEngine
