/*
 * One serialization of a material serves both its file and the description of its unsaved state.
 * The entry made for the unsaved assets keeps the UUID and the path rather than the material, and
 * its callbacks ask the registry at the time they run. A direct save and a save through the entry
 * share SaveMaterialFile, so both tell the registry about the write.
 */
#include "MaterialFiles.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/Importers/MaterialImporter.h>

namespace ZelvarEditor::GUI::QT
{
namespace
{
std::shared_ptr<ZelvarEngine::Rendering::Material> RegisteredMaterial(const ZelvarEngine::Guid& uuid)
{
    const auto registry = Core::GetAssetManager();
    return registry ? registry->GetMaterial(uuid) : nullptr;
}
}  // namespace

ZelvarEngine::SerializationStream MaterialFileContent(const ZelvarEngine::Rendering::Material& material)
{
    const auto registry = Core::GetAssetManager();
    ZelvarEngine::SerializationStream stream;
    Core::MaterialImporter::SerializeMaterial(
        material, stream,
        [&registry](const std::shared_ptr<ZelvarEngine::Texture2D>& texture)
        {
            // A texture without a registry entry, or a missing registry, yields a default Guid
            // instead of stopping the serialization.
            const auto entry = registry ? registry->GetTextureEntry(texture) : std::nullopt;
            return entry ? entry->uuid : ZelvarEngine::Guid{};
        });
    return stream;
}

bool SaveMaterialFile(const ZelvarEngine::Rendering::Material& material, const std::filesystem::path& path,
                      std::string& error)
{
    if (!MaterialFileContent(material).SaveToFile(path, &error))
    {
        // A failed write leaves here, so the registry is not told of a save that did not happen.
        return false;
    }
    // The registry's material is what was written: the file need not be read back.
    if (const auto registry = Core::GetAssetManager())
    {
        registry->NoteOwnSave(path.string());
    }
    return true;
}

Core::UnsavedAsset UnsavedMaterial(const ZelvarEngine::Guid& uuid, const std::filesystem::path& path)
{
    Core::UnsavedAsset asset;
    asset.kind = Core::UnsavedAssetKind::Material;
    asset.path = path;
    // The material is looked up when needed: a recompiled shader may have given it a new object.
    asset.save = [uuid, path](std::string& error)
    {
        const auto material = RegisteredMaterial(uuid);
        if (material == nullptr)
        {
            error = "The material " + path.string() + " is no longer loaded.";
            return false;
        }
        if (!SaveMaterialFile(*material, path, error))
        {
            // The old `error` is read before the assignment, so the writer's reason ends up behind
            // the path.
            error = "The material " + path.string() + " could not be saved: " + error;
            return false;
        }
        return true;
    };
    asset.discard = [path]
    {
        if (const auto registry = Core::GetAssetManager())
        {
            registry->ReloadMaterial(path.string());
        }
    };
    asset.describe = [uuid]
    {
        const auto material = RegisteredMaterial(uuid);
        // A material that is gone is described by an empty stream, not by an error.
        return material != nullptr ? MaterialFileContent(*material) : ZelvarEngine::SerializationStream();
    };
    return asset;
}
}  // namespace ZelvarEditor::GUI::QT
