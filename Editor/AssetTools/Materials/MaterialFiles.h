// Writes a material file (".zmat") as the editor core's importer describes the material, naming
// its textures by the asset registry's entries. The save is atomic: on failure the file that
// stood there stays whole. The asset registry does not read the saved file back as a change.
#pragma once

#include <ZelvarEditor/UnsavedAssets.h>

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <filesystem>
#include <string>

namespace ZelvarEditor::GUI::QT
{
// What the material's file holds once saved.
ZelvarEngine::SerializationStream MaterialFileContent(const ZelvarEngine::Rendering::Material& material);
// False with the reason in `error` when the file could not be written.
bool SaveMaterialFile(const ZelvarEngine::Rendering::Material& material, const std::filesystem::path& path,
                      std::string& error);
// The unsaved-assets entry of the registered material `uuid` from the file `path`: saving writes
// the material as it is then, discarding reads the file back into it.
Core::UnsavedAsset UnsavedMaterial(const ZelvarEngine::Guid& uuid, const std::filesystem::path& path);
}  // namespace ZelvarEditor::GUI::QT
