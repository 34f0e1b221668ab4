/*
 * Reads the JSON file beside a shader and answers questions from the parsed tree. Load parses the
 * whole text once and the object keeps the tree, so later lookups touch no file and each string
 * handed back is a copy. Apart from the uuid, which sits at the root, the values are found under
 * "data".
 */
#include "Core/Shaders/ShaderMetadata.h"

#include <boost/json/parse.hpp>
#include <boost/uuid/string_generator.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ZelvarEngine::Rendering::Vulkan
{
ShaderMetadata ShaderMetadata::Load(const std::filesystem::path& shaderPath)
{
    std::filesystem::path metaPath = shaderPath;
    // Appended, not swapped for the extension: "a.hlsl" is described by "a.hlsl.json".
    metaPath += ".json";
    std::ifstream file(metaPath, std::ios::binary);
    if (!file)
        throw std::runtime_error("Failed to open meta file");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ShaderMetadata(boost::json::parse(text).as_object());
}

const boost::json::object& ShaderMetadata::Data() const
{
    return m_root.at("data").as_object();
}

std::string ShaderMetadata::Type() const
{
    return std::string(Data().at("type").as_string());
}

std::string ShaderMetadata::Model() const
{
    return std::string(Data().at("model").as_string());
}

std::optional<std::string> ShaderMetadata::Entry(const char* key) const
{
    // if_contains gives null for a missing key, where at() would throw; a key present with a
    // non-string value still throws below.
    const boost::json::value* value = Data().if_contains(key);
    if (!value)
        return std::nullopt;
    return std::string(value->as_string());
}

std::string ShaderMetadata::RequiredEntry(const char* key) const
{
    return std::string(Data().at(key).as_string());
}

Guid ShaderMetadata::Uuid() const
{
    return boost::uuids::string_generator()(std::string(m_root.at("uuid").as_string()));
}
}  // namespace ZelvarEngine::Rendering::Vulkan
