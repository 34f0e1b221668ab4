// Reads and writes material files (".zmat") and creates material metadata.
#pragma once

#include <ZelvarEngine/Assets/Texture2D.h>
#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <functional>
#include <memory>
#include <string>

namespace ZelvarEditor::Core
{
class MaterialImporter
{
public:
    using TextureLookup =
        std::function<std::shared_ptr<ZelvarEngine::Texture2D>(const ZelvarEngine::Guid& uuid)>;

    // Metadata for a new material: a fresh "uuid".
    static ZelvarEngine::SerializationStream CreateDefaultMetaData();
    using TextureNaming =
        std::function<ZelvarEngine::Guid(const std::shared_ptr<ZelvarEngine::Texture2D>& texture)>;

    // Describes `material` in `stream`: its shader UUID, every property value and every
    // texture's UUID as `textureUUID` names it (the asset registry's entry, for the editor);
    // a texture it gives the nil UUID for is left out.
    static void SerializeMaterial(const ZelvarEngine::Rendering::Material& material,
                                  ZelvarEngine::SerializationStream& stream,
                                  const TextureNaming& textureUUID);
    // The shader UUID a material file was made from (nil when missing or malformed).
    static ZelvarEngine::Guid ReadShaderUUID(const ZelvarEngine::SerializationStream& stream);
    // Writes the values and textures of a material file into `material`. Values the material has
    // no property of that size for are skipped; each problem is added to `warnings` (one line each).
    static void ApplyValues(const ZelvarEngine::SerializationStream& stream,
                            ZelvarEngine::Rendering::Material& material, const TextureLookup& textures,
                            std::string& warnings);
};
}  // namespace ZelvarEditor::Core
