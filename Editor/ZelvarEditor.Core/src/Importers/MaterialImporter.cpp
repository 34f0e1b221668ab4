/*
 * Converts materials to and from their serialized form and creates the metadata for new ones.
 * Saving writes the shader's uuid, the property bytes as lists of floats and the textures as uuid
 * strings, with the caller supplying the mapping from texture to uuid. Loading is split:
 * ReadShaderUUID gives the shader, and ApplyValues then fills a material that already has its
 * properties, collecting warnings instead of failing.
 */
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/Importers/MaterialImporter.h>

#include "Files/FileFormats.h"

#include <cstring>
#include <vector>

namespace ZelvarEditor::Core
{
using ZelvarEngine::SerializationStream;

SerializationStream MaterialImporter::CreateDefaultMetaData()
{
    SerializationStream metadata;
    metadata.SetInt("version", kMetadataVersion);
    // Each call draws a new uuid, so metadata made again for the same asset no longer matches
    // references saved with the old one.
    metadata.SetGuid("uuid", GuidGenerator::GenerateGUID());
    return metadata;
}

void MaterialImporter::SerializeMaterial(const ZelvarEngine::Rendering::Material& material,
                                         SerializationStream& stream, const TextureNaming& textureUUID)
{
    stream.SetInt("version", kMaterialVersion);
    stream.SetGuid("shader", material.shaderUUID);

    SerializationStream values;
    for (const auto& [name, property] : material.properties)
    {
        // Values are raw bytes; four-byte groups read as floats round-trip exactly.
        std::vector<float> floats(property.size / sizeof(float));
        // A property without data keeps the zeros the vector was filled with and is still written
        // at full length: 16 bytes give four zeros.
        if (property.data != nullptr)
        {
            std::memcpy(floats.data(), property.data, floats.size() * sizeof(float));
        }
        values.SetFloats(name, floats);
    }
    stream.SetObject("properties", values);

    SerializationStream textures;
    for (const auto& [name, slot] : material.textures)
    {
        const ZelvarEngine::Guid uuid =
            slot.texture != nullptr && textureUUID ? textureUUID(slot.texture) : ZelvarEngine::Guid{};
        // An empty slot is written as an empty string. A slot whose texture has no known uuid is
        // left out altogether, so that it is not saved as if it were empty.
        if (slot.texture == nullptr || !uuid.is_nil())
        {
            textures.SetString(name, uuid.is_nil() ? std::string() : GuidGenerator::GUIDToString(uuid));
        }
    }
    stream.SetObject("textures", textures);
}

ZelvarEngine::Guid MaterialImporter::ReadShaderUUID(const SerializationStream& stream)
{
    return stream.GetGuid("shader");
}

// The material must already hold the properties of its shader, because saved values are matched
// against them by name and size. A value that does not fit adds one line to `warnings` and the
// rest are still applied.
void MaterialImporter::ApplyValues(const SerializationStream& stream,
                                   ZelvarEngine::Rendering::Material& material, const TextureLookup& textures,
                                   std::string& warnings)
{
    const auto warn = [&](const std::string& text) { warnings += (warnings.empty() ? "" : "\n") + text; };

    const SerializationStream values = stream.Object("properties");
    for (const std::string& name : values.Keys())
    {
        std::vector<float> floats;
        if (!values.GetFloats(name, floats))
        {
            warn("property \"" + name + "\" is not a list of numbers that fit a float");
            continue;
        }
        const auto property = material.properties.find(name);
        if (property == material.properties.end())
        {
            warn("the shader has no property \"" + name + "\"");
        }
        else if (property->second.size != floats.size() * sizeof(float))
        {
            warn("property \"" + name + "\" holds " + std::to_string(floats.size() * sizeof(float)) +
                 " bytes, the shader expects " + std::to_string(property->second.size));
        }
        else
        {
            // The sizes are equal here, so a read of that many bytes stays inside `floats`. Three
            // floats (12 bytes) for a 16-byte property were turned away above.
            material.SetProperty(name, floats.data(), property->second.size);
        }
    }

    const SerializationStream slots = stream.Object("textures");
    for (const std::string& name : slots.Keys())
    {
        std::string text;
        slots.GetString(name, text);
        // SerializeMaterial writes an empty string for an empty slot, so this is no error; the
        // material's slot is left as it is.
        if (text.empty())
        {
            continue;
        }
        const ZelvarEngine::Guid uuid = GuidGenerator::GenerateGUIDFromString(text);
        // A nil uuid, an absent lookup function and a lookup that finds nothing all give null, and
        // so share the warning below.
        const auto texture = uuid.is_nil() || !textures ? nullptr : textures(uuid);
        if (texture == nullptr)
        {
            warn("texture \"" + name + "\" refers to the missing texture \"" + text + "\"");
        }
        else if (!material.SetTexture(name, texture))
        {
            warn("the shader has no texture \"" + name + "\"");
        }
    }
}
}  // namespace ZelvarEditor::Core
