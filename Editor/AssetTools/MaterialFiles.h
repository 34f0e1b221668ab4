// Writes a material file (".zmat") as the editor core's importer describes the material, naming
// its textures by the asset registry's entries. The save is atomic: on failure the file that
// stood there stays whole. The asset registry does not read the saved file back as a change.
#pragma once

#include <ZelvarEngine/Rendering/Material.h>

#include <filesystem>
#include <string>

namespace ZelvarEditor::GUI::QT
{
// False with the reason in `error` when the file could not be written.
bool SaveMaterialFile(const ZelvarEngine::Rendering::Material& material, const std::filesystem::path& path,
                      std::string& error);
}  // namespace ZelvarEditor::GUI::QT
