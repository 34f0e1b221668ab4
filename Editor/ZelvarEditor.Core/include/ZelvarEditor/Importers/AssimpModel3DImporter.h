// Imports model files (OBJ, glTF/GLB, FBX) into meshes through Assimp, with the import
// settings kept in the model's metadata under "transform".
#pragma once

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/Vector3.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
// The transform applied to every vertex of a model when it is imported.
struct ModelImportProperties
{
    ZelvarEngine::Vector3 position{0.0f, 0.0f, 0.0f};
    ZelvarEngine::Vector3 rotationAxis{0.0f, 0.0f, 1.0f};
    float rotationAngle = 0.0f;  // degrees
    ZelvarEngine::Vector3 scale{1.0f, 1.0f, 1.0f};
};

class AssimpModel3DImporter
{
public:
    // Keys present in `stream` (the metadata's "transform" object) overwrite the fields of `properties`.
    static void FillPropertiesFromStream(const ZelvarEngine::SerializationStream& stream,
                                         ModelImportProperties& properties);
    static void SerializePropertiesToStream(const ModelImportProperties& properties,
                                            ZelvarEngine::SerializationStream& stream);

    // Triangulated meshes of the model in file order, named after the model's meshes, with the
    // import transform applied. Empty, with `error` set, when the file cannot be imported.
    static std::vector<std::shared_ptr<ZelvarEngine::Mesh>> Import(const std::filesystem::path& path,
                                                                   const ModelImportProperties& properties,
                                                                   std::string& error);
    // True for the model file extensions the importer reads (case-insensitive).
    static bool IsModelFile(const std::filesystem::path& path);
};
}  // namespace ZelvarEditor::Core
