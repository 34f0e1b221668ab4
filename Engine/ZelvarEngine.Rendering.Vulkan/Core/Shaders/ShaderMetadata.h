// The ".json" metadata beside a shader file: {"uuid": "...", "data": {"type", "model", entries}}.
// Keys are read when asked for, and a missing required key or a value of the wrong JSON type
// throws Boost.JSON's exception, so only what a compile needs has to be present.
#pragma once

#include <ZelvarEngine/Core/Guid.h>

#include <boost/json/object.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
class ShaderMetadata
{
public:
    // Reads `shaderPath` + ".json". Throws std::runtime_error("Failed to open meta file") when it
    // cannot be opened and Boost.JSON's exception when it is not a JSON object.
    static ShaderMetadata Load(const std::filesystem::path& shaderPath);

    // "data"."type": "Rasterization", "RayTracing" or "Compute".
    std::string Type() const;
    // "data"."model", e.g. "6_6".
    std::string Model() const;
    // "data".`key` (an entry point name) when present.
    std::optional<std::string> Entry(const char* key) const;
    // "data".`key`, which must be present.
    std::string RequiredEntry(const char* key) const;
    // "uuid"; throws Boost's UUID exception when malformed.
    Guid Uuid() const;

private:
    explicit ShaderMetadata(boost::json::object root) : m_root(std::move(root)) {}
    const boost::json::object& Data() const;

    boost::json::object m_root;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
