/*
 * Finds glTF node trees that are too deep or run in circles before the importer recurses through
 * them. CheckGltfNodeTree reads the file, lets GltfJson pick out the JSON text, parses it and
 * walks the nodes with an explicit stack, so its own stack use does not grow with the tree.
 * ChildrenOf supplies the child lists and drops unusable indices, which lets the walk index its
 * tables without further checks.
 */
#include "Importers/GltfNodeTree.h"

#include "Files/AssetPaths.h"

#include <ZelvarEngine/Platform/RegularFile.h>

#include <boost/json.hpp>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace ZelvarEditor::Core
{
namespace json = boost::json;

namespace
{
// Builds the value byte by byte, so the host's byte order does not matter: 10 01 00 00 (hex) gives
// 0x110, or 272. The caller must ensure that four bytes exist from `at` on.
uint32_t LittleEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// The child indices of node `index`, or nothing when the node or its list is malformed.
std::vector<size_t> ChildrenOf(const json::array& nodes, size_t index)
{
    std::vector<size_t> children;
    const json::object* node = nodes[index].if_object();
    const json::value* list = node != nullptr ? node->if_contains("children") : nullptr;
    if (list == nullptr || !list->is_array())
    {
        return children;
    }
    for (const json::value& child : list->get_array())
    {
        // Negative and out-of-range indices are skipped, since the caller uses each result
        // directly as an index into `nodes`, `depth` and `onPath`.
        if (child.is_int64() && child.get_int64() >= 0 &&
            static_cast<uint64_t>(child.get_int64()) < nodes.size())
        {
            children.push_back(static_cast<size_t>(child.get_int64()));
        }
    }
    return children;
}
}  // namespace

std::optional<std::string> GltfJson(const std::filesystem::path& path, std::string bytes)
{
    if (LowerExtension(path) == ".gltf")
    {
        return bytes;
    }
    // The 20 bytes are the 12-byte header, the chunk length at 12 and the chunk type at 16; the
    // text starts right after them.
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0 || bytes.compare(16, 4, "JSON") != 0)
    {
        return std::nullopt;
    }
    const uint32_t length = LittleEndian32(bytes, 12);
    // The subtraction cannot wrap because of the size check above, while adding 20 to a huge
    // length could. A 100-byte file may hold a chunk of up to 80 bytes.
    if (length > bytes.size() - 20)
    {
        return std::nullopt;
    }
    return bytes.substr(20, length);
}

bool CheckGltfNodeTree(const std::filesystem::path& path, std::string& error, size_t maxDepth)
{
    const std::string extension = LowerExtension(path);
    std::string bytes;
    std::string readError;
    if ((extension != ".gltf" && extension != ".glb") ||
        !ZelvarEngine::Platform::ReadRegularFile(path, bytes, readError))
    {
        return true;
    }
    const std::optional<std::string> text = GltfJson(path, std::move(bytes));
    std::error_code code;
    json::parse_options options;
    options.max_depth = 256;
    // This overload reports malformed JSON through `code` instead of throwing. Without text the
    // document is a null value, for which if_object gives null, so both cases end in the same
    // early return.
    const json::value document = text ? json::parse(*text, code, {}, options) : json::value();
    const json::object* root = document.if_object();
    const json::value* nodesValue = root != nullptr ? root->if_contains("nodes") : nullptr;
    if (code || nodesValue == nullptr || !nodesValue->is_array())
    {
        return true;
    }
    const json::array& nodes = nodesValue->get_array();
    // Walk every node's subtree without recursion, tracking each node's depth; a node met again
    // on its own path is a cycle.
    std::vector<size_t> depth(nodes.size(), 0);
    // Set only while a node is on the walk stack and cleared when it is popped, so a node shared
    // by two branches does not count as a cycle.
    std::vector<char> onPath(nodes.size(), 0);
    for (size_t start = 0; start < nodes.size(); ++start)
    {
        // A node reached from an earlier start was walked at depth 2 or more, so starting again
        // from it at depth 1 could find nothing deeper.
        if (depth[start] != 0)
        {
            continue;
        }
        std::vector<std::pair<size_t, std::vector<size_t>>> walk{{start, ChildrenOf(nodes, start)}};
        depth[start] = 1;
        onPath[start] = 1;
        while (!walk.empty())
        {
            auto& [node, pending] = walk.back();
            if (pending.empty())
            {
                onPath[node] = 0;
                walk.pop_back();
                continue;
            }
            const size_t child = pending.back();
            pending.pop_back();
            // This must come before the depth test. An ancestor is always shallower than the
            // current node, so a cycle 0, 1, 0 would otherwise be followed round until it was
            // reported as too deep.
            if (onPath[child] != 0)
            {
                error = "node " + std::to_string(child) + " is its own ancestor";
                return false;
            }
            if (depth[child] > depth[node])
            {
                continue;  // already walked from a deeper place
            }
            // An earlier, shallower visit is not final: if node 0 was a start at depth 1 and node
            // 5, also at depth 1, lists it as a child, node 0 is walked again at depth 2 so that
            // its descendants move down too.
            depth[child] = depth[node] + 1;
            if (depth[child] > maxDepth)
            {
                error = "its nodes nest deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
            onPath[child] = 1;
            // Growing `walk` may move its elements and leave `node` and `pending` dangling, so
            // neither may be used after this line.
            walk.emplace_back(child, ChildrenOf(nodes, child));
        }
    }
    return true;
}
}  // namespace ZelvarEditor::Core
