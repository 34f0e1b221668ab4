/*
 * Turns a model file into engine meshes through Assimp and moves the import settings to and from a
 * serialization stream. Import first runs the two nesting checks, then ImportMeshes on a large
 * stack, which reads the scene, gathers one transform per mesh from the node tree and bakes it,
 * together with the import settings, into the vertices. A file that fails gives an empty list and
 * an error text; side files refused during a successful read become log warnings.
 */
#include <ZelvarEditor/Importers/AssimpModel3DImporter.h>

#include "Files/AssetPaths.h"
#include "Importers/GltfNodeTree.h"
#include "Importers/ModelNesting.h"
#include "Importers/RegularFileIOSystem.h"

#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Platform/LargeStack.h>

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <map>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Matrix4;
using ZelvarEngine::Vector3;

namespace
{
Matrix4 ToMatrix(const aiMatrix4x4& m)
{
    // Assimp matrices are row-major with the translation in the last column, as ours.
    return Matrix4(
        {m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4});
}

// The accumulated node transform of the first node that draws each mesh.
void CollectMeshTransforms(const aiNode& node, const Matrix4& parent, std::map<unsigned, Matrix4>& transforms)
{
    // The parent stands on the left, so a point goes through the node's own transform first: below
    // a parent that scales by 2, a node moved by 1 along x has its origin at 2.
    const Matrix4 world = parent * ToMatrix(node.mTransformation);
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
    {
        // try_emplace leaves an existing entry alone, so a mesh drawn by several nodes keeps the
        // transform of the node reached first, parents before children, and is imported once
        // rather than once per node.
        transforms.try_emplace(node.mMeshes[i], world);
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
    {
        CollectMeshTransforms(*node.mChildren[i], world, transforms);
    }
}

std::shared_ptr<ZelvarEngine::Mesh> ConvertMesh(const aiMesh& source, const Matrix4& transform,
                                                std::string name)
{
    // Normals follow the inverse transpose, so non-uniform scales keep them perpendicular.
    const Matrix4 normalTransform = transform.Inverted().Transposed();
    std::vector<ZelvarEngine::Vertex> vertices(source.mNumVertices);
    for (unsigned i = 0; i < source.mNumVertices; ++i)
    {
        const aiVector3D& p = source.mVertices[i];
        vertices[i].position = transform.TransformPoint({p.x, p.y, p.z});
        if (source.HasNormals())
        {
            const aiVector3D& n = source.mNormals[i];
            const Vector3 normal = normalTransform.TransformDirection({n.x, n.y, n.z});
            const float length = normal.Length();
            // The transform can change a normal's length, so it is scaled back to 1. A zero normal
            // stays as it is, since scaling by 1/0 would turn it into NaN.
            vertices[i].normal = length > 0.0f ? normal * (1.0f / length) : normal;
        }
        // Only the first texture coordinate set is kept. Its v is already flipped by
        // aiProcess_FlipUVs in ImportMeshes, so it must not be flipped again here.
        if (source.HasTextureCoords(0))
        {
            vertices[i].u = source.mTextureCoords[0][i].x;
            vertices[i].v = source.mTextureCoords[0][i].y;
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(source.mNumFaces) * 3);
    for (unsigned i = 0; i < source.mNumFaces; ++i)
    {
        const aiFace& face = source.mFaces[i];
        if (face.mNumIndices == 3)  // points and lines are not drawn as surfaces
        {
            // The source indices stay valid unchanged because the loop above writes one vertex per
            // source vertex, in the same order.
            indices.insert(indices.end(), face.mIndices, face.mIndices + 3);
        }
    }
    return std::make_shared<ZelvarEngine::Mesh>(std::move(vertices), std::move(indices), std::move(name));
}

// `refused` receives the files the model refers to that were no regular files.
std::vector<std::shared_ptr<ZelvarEngine::Mesh>> ImportMeshes(const std::filesystem::path& path,
                                                              const ModelImportProperties& properties,
                                                              std::string& error,
                                                              std::vector<std::string>& refused)
{
    Assimp::Importer importer;
    auto* files = new RegularFileIOSystem();  // the importer owns it
    // The importer deletes its handler when it is destroyed, so `files` can be read until this
    // function returns and must not be deleted here.
    importer.SetIOHandler(files);
    // Only triangles are kept; lines and points are sorted out and dropped.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // SortByPType splits meshes of mixed primitives, which lets the removal set above drop the
    // point and line parts. The scene belongs to the importer too, so everything needed from it is
    // copied into engine meshes before returning.
    const aiScene* scene = importer.ReadFile(
        path.string(), aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices |
                           aiProcess_SortByPType | aiProcess_FlipUVs | aiProcess_ValidateDataStructure);
    // A scene that is not null can still be flagged incomplete or lack a root, so both are checked
    // before the tree is walked.
    if (scene == nullptr || scene->mRootNode == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0)
    {
        error = importer.GetErrorString();
        if (error.empty())
        {
            error = "the file holds no complete model";
        }
        // A refused side file may be why the read failed, so the names go into the error itself;
        // the caller logs them only after a successful run.
        for (const std::string& file : files->GetRefused())
        {
            error += "; refused " + file;
        }
        return {};
    }
    refused = files->GetRefused();

    const ZelvarEngine::Transform importTransform(properties.position, properties.scale,
                                                  properties.rotationAxis, properties.rotationAngle);
    std::map<unsigned, Matrix4> nodeTransforms;
    CollectMeshTransforms(*scene->mRootNode, Matrix4(), nodeTransforms);

    std::vector<std::shared_ptr<ZelvarEngine::Mesh>> meshes;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
    {
        const aiMesh& mesh = *scene->mMeshes[i];
        const auto node = nodeTransforms.find(i);
        // The import transform is on the left and so applies last, moving the model as a whole
        // after its nodes have placed the parts. A mesh that no node draws is still imported, with
        // the identity as its node transform.
        const Matrix4 transform =
            importTransform.Matrix() * (node != nodeTransforms.end() ? node->second : Matrix4());
        // An unnamed mesh is named by its index in the scene, so the one at index 2 becomes
        // "Mesh_2".
        std::string name = mesh.mName.length > 0 ? mesh.mName.C_Str() : "Mesh_" + std::to_string(i);
        meshes.push_back(ConvertMesh(mesh, transform, std::move(name)));
    }
    if (meshes.empty())
    {
        error = "the file holds no triangle meshes";
    }
    return meshes;
}
}  // namespace

void AssimpModel3DImporter::FillPropertiesFromStream(const ZelvarEngine::SerializationStream& stream,
                                                     ModelImportProperties& properties)
{
    stream.GetVector3("position", properties.position);
    stream.GetVector3("rotationAxis", properties.rotationAxis);
    stream.GetFloat("rotationAngle", properties.rotationAngle);
    stream.GetVector3("scale", properties.scale);
}

void AssimpModel3DImporter::SerializePropertiesToStream(const ModelImportProperties& properties,
                                                        ZelvarEngine::SerializationStream& stream)
{
    // These keys must stay the same as those read in FillPropertiesFromStream, or saved settings
    // are not found again.
    stream.SetVector3("position", properties.position);
    stream.SetVector3("rotationAxis", properties.rotationAxis);
    stream.SetFloat("rotationAngle", properties.rotationAngle);
    stream.SetVector3("scale", properties.scale);
}

std::vector<std::shared_ptr<ZelvarEngine::Mesh>> AssimpModel3DImporter::Import(
    const std::filesystem::path& path, const ModelImportProperties& properties, std::string& error)
{
    // Both checks must pass before Assimp reads the file. The second is needed besides the first
    // because glTF nodes refer to each other by index: a chain of 5000 nodes can sit in one flat
    // JSON array with hardly any bracket nesting.
    if (!CheckModelNesting(path, error) || !CheckGltfNodeTree(path, error))
    {
        return {};
    }
    // The importer recurses as deep as the file nests; a large stack keeps it from overflowing.
    std::vector<std::shared_ptr<ZelvarEngine::Mesh>> meshes;
    std::vector<std::string> refused;
    // The lambda writes to locals by reference, so it must have finished when this call returns.
    // It returns nothing itself, so a model that cannot be read does not show in this result but
    // as empty `meshes` with `error` set.
    if (!ZelvarEngine::Platform::RunWithLargeStack(
            [&] { meshes = ImportMeshes(path, properties, error, refused); }, error))
    {
        return {};
    }
    for (const std::string& file : refused)
    {
        ZelvarEngine::Logger::LogWarning("Model " + path.string() + " was imported without " + file);
    }
    return meshes;
}

bool AssimpModel3DImporter::IsModelFile(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    // A format added here passes both nesting checks unread until they handle its extension as
    // well, as ".obj" does now.
    return extension == ".obj" || extension == ".gltf" || extension == ".glb" || extension == ".fbx";
}
}  // namespace ZelvarEditor::Core
