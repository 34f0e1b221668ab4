/*
 * Checks asset data in main memory: byte sizes of meshes, the pixel count rule of textures, and
 * the geometry of generated shapes. The shape tests build a mesh with known dimensions, compare
 * its counts and vertex values with formulas, then hand it to a shared helper that compares
 * triangle winding with the stored normals. The GPU side appears just as a handle that a mesh
 * holds and drops.
 */
#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Assets/Texture2D.h>
#include <ZelvarEngine/Rendering/GPUAssetManager.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace ZelvarEngine;

namespace
{
// Every triangle winds counter-clockwise around its vertices' normals (right-hand rule).
void ExpectTrianglesFaceTheirNormals(const Mesh& mesh)
{
    const auto& v = mesh.GetVertices();
    const auto& i = mesh.GetIndices();
    // Writing the bound as t + 2 < size also covers an empty index list, where size - 2 would wrap
    // around because the type is unsigned.
    for (size_t t = 0; t + 2 < i.size(); t += 3)
    {
        const Vector3 a = v[i[t]].position;
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise: edges (0,0,1) and (1,0,0) give (0,1,0).
        const Vector3 faceNormal = (v[i[t + 1]].position - a).Cross(v[i[t + 2]].position - a);
        if (faceNormal.Length() < 1e-5f)
        {
            continue;  // degenerate triangles at the sphere's poles
        }
        // The sum need not be normalised, since the check below uses just the sign of the dot
        // product.
        const Vector3 vertexNormal = v[i[t]].normal + v[i[t + 1]].normal + v[i[t + 2]].normal;
        EXPECT_GT(faceNormal.Dot(vertexNormal), 0.0f) << "triangle " << t / 3;
    }
}
}  // namespace

TEST(Mesh, TotalSizeCountsThirtyTwoBytesPerVertexAndFourPerIndex)
{
    const Mesh mesh(std::vector<Vertex>(5), std::vector<uint32_t>(9));
    EXPECT_EQ(mesh.GetTotalSize(), 5u * 32 + 9u * 4);
    EXPECT_EQ(Mesh().GetTotalSize(), 0u);

    // The buffer has exactly the reported size, 5 * 32 + 9 * 4 = 196 bytes: vertices take bytes 0
    // to 159 and indices 160 to 195.
    std::vector<uint8_t> bytes(mesh.GetTotalSize());
    mesh.CopyVertexData(bytes.data());
    mesh.CopyIndexData(bytes.data() + 5 * 32);
}

TEST(Mesh, GPUHandleIsDroppedByRelease)
{
    Mesh mesh;
    EXPECT_FALSE(mesh.IsUploadedToGPU());
    // Holding a handle is enough to count as uploaded; no device is involved.
    mesh.SetGPUHandle(std::make_shared<Rendering::GPUMeshController>());
    EXPECT_TRUE(mesh.IsUploadedToGPU());
    mesh.Release();
    EXPECT_FALSE(mesh.IsUploadedToGPU());
}

TEST(Texture2D, ChecksThePixelCountOfFourByteFormats)
{
    struct Case
    {
        const char* name;
        size_t bytes;
        TextureFormat format;
        bool accepted;
    };
    // A 2 by 3 image with four bytes per pixel needs 24 bytes, so 23 and 28 are both refused: the
    // size must match exactly, not just suffice.
    const Case cases[] = {
        {"RGBA exact", 2 * 3 * 4, TextureFormat::R8G8B8A8, true},
        {"BGRA exact", 2 * 3 * 4, TextureFormat::B8G8R8A8, true},
        {"RGBA short", 2 * 3 * 4 - 1, TextureFormat::R8G8B8A8, false},
        {"BGRA long", 2 * 3 * 4 + 4, TextureFormat::B8G8R8A8, false},
        {"undefined format is not checked", 7, TextureFormat::Undefined, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Wrapped in a lambda so that the constructor runs inside EXPECT_THROW for the refused
        // cases.
        auto make = [&] { return Texture2D(std::vector<uint8_t>(c.bytes), 2, 3, c.format, "t"); };
        if (c.accepted)
        {
            const Texture2D texture = make();
            EXPECT_EQ(texture.GetByteSize(), c.bytes);
            EXPECT_EQ(texture.GetFormatCode(), static_cast<int32_t>(c.format));
        }
        else
        {
            EXPECT_THROW(make(), std::invalid_argument);
        }
    }
}

TEST(ShapeBuilder, SphereHasUnitNormalsOnItsSurfaceAndWrappingUvs)
{
    const auto sphere = ShapeBuilder::CreateSphere(2.0f, 16, 8);
    // 16 segments need 17 columns, as u = 0 and u = 1 share a place but not a texture coordinate,
    // and 8 rings need 9 rows. Each of the 128 cells has two triangles, giving 768 indices.
    EXPECT_EQ(sphere->GetVertexCount(), 17u * 9u);
    EXPECT_EQ(sphere->GetIndexCount(), 16u * 8u * 6u);
    for (const Vertex& vertex : sphere->GetVertices())
    {
        EXPECT_NEAR(vertex.position.Length(), 2.0f, 1e-4f);
        EXPECT_NEAR(vertex.normal.Length(), 1.0f, 1e-4f);
        // With a unit normal and a position of length 2, the dot product reaches 2 when both point
        // the same way; an inward normal would give -2.
        EXPECT_NEAR(vertex.normal.Dot(vertex.position), 2.0f, 1e-4f) << "normals point outwards";
        EXPECT_GE(vertex.u, 0.0f);
        EXPECT_LE(vertex.u, 1.0f);
        EXPECT_GE(vertex.v, 0.0f);
        EXPECT_LE(vertex.v, 1.0f);
    }
    EXPECT_NEAR(sphere->GetVertices().front().position.y, 2.0f, 1e-4f) << "v = 0 is the top";
    for (const uint32_t index : sphere->GetIndices())
    {
        EXPECT_LT(index, sphere->GetVertexCount());
    }
    ExpectTrianglesFaceTheirNormals(*sphere);
}

TEST(ShapeBuilder, PlaneFacesUpWithUvsAcrossItsExtent)
{
    const auto plane = ShapeBuilder::CreatePlane(4.0f, 2.0f, 2);
    EXPECT_EQ(plane->GetVertexCount(), 9u);
    EXPECT_EQ(plane->GetIndexCount(), 2u * 2u * 6u);
    for (const Vertex& vertex : plane->GetVertices())
    {
        EXPECT_EQ(vertex.normal, Vector3(0, 1, 0));
        EXPECT_EQ(vertex.position.y, 0.0f);
        // The plane is centred on the origin, so x from -2 to 2 maps to u from 0 to 1: -2 / 4 +
        // 0.5 = 0.
        EXPECT_NEAR(vertex.u, vertex.position.x / 4.0f + 0.5f, 1e-6f);
        EXPECT_NEAR(vertex.v, vertex.position.z / 2.0f + 0.5f, 1e-6f);
    }
    ExpectTrianglesFaceTheirNormals(*plane);
}
