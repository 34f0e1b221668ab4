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
            const auto entry = registry ? registry->GetTextureEntry(texture) : std::nullopt;
            return entry ? entry->uuid : ZelvarEngine::Guid{};
        });
    return stream.SaveToFile(path, &error);
}
}  // namespace ZelvarEditor::GUI::QT
