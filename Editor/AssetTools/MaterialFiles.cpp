/*
 * Serializes a material to a stream, saves it, and then tells the registry that the write was the
 * editor's own.
 */
#include "MaterialFiles.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/Importers/MaterialImporter.h>

namespace ZelvarEditor::GUI::QT
{
bool SaveMaterialFile(const ZelvarEngine::Rendering::Material& material, const std::filesystem::path& path,
                      std::string& error)
{
    const auto registry = Core::GetAssetManager();
    ZelvarEngine::SerializationStream stream;
    Core::MaterialImporter::SerializeMaterial(
        material, stream,
        [&registry](const std::shared_ptr<ZelvarEngine::Texture2D>& texture)
        {
            // A texture the registry does not know, or a missing registry, gives a default Guid in
            // place of a reference.
            const auto entry = registry ? registry->GetTextureEntry(texture) : std::nullopt;
            return entry ? entry->uuid : ZelvarEngine::Guid{};
        });
    // A failed save returns before NoteOwnSave, so the registry is told only of writes that took
    // place.
    if (!stream.SaveToFile(path, &error))
    {
        return false;
    }
    // The registry's material is what was written: the file need not be read back.
    if (registry)
    {
        registry->NoteOwnSave(path.string());
    }
    return true;
}
}  // namespace ZelvarEditor::GUI::QT
