// Checks the node tree of a glTF file (".gltf" or ".glb") before the importer walks it: the
// importer recurses once per level, so a deep chain of nodes would overflow its stack.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace ZelvarEditor::Core
{
// Deeper trees are refused; real models stay far below.
inline constexpr size_t kMaxGltfNodeDepth = 1000;

// The JSON text of a ".gltf" file, or the JSON chunk of a ".glb" file (12-byte header, then the
// first chunk's length and type); nothing when `bytes` hold no such chunk.
std::optional<std::string> GltfJson(const std::filesystem::path& path, std::string bytes);

// False, with `error` set, when the file's nodes nest deeper than `maxDepth` or a node is its own
// ancestor. Other files, and glTF files whose JSON cannot be read here, pass: the importer then
// reports what is wrong with them.
bool CheckGltfNodeTree(const std::filesystem::path& path, std::string& error,
                       size_t maxDepth = kMaxGltfNodeDepth);
}  // namespace ZelvarEditor::Core
