/*
 * Measures how deep a model file nests without recursing, so that the measuring itself cannot run
 * out of stack. CheckModelNesting picks the method by extension and content: bracket counting for
 * glTF JSON and text FBX, and a walk over record end offsets for binary FBX. Both methods return
 * the deepest level they saw, and only a depth above the limit turns the file away.
 */
#include "Importers/ModelNesting.h"

#include "Files/AssetPaths.h"
#include "Importers/GltfNodeTree.h"

#include <ZelvarEngine/Platform/RegularFile.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace ZelvarEditor::Core
{
namespace
{
// The length is given because the NUL is part of the magic; a view made from the literal alone
// would stop before it.
constexpr std::string_view kBinaryFbxMagic{"Kaydara FBX Binary  \0", 21};
// The magic, two bytes, then the version.
constexpr size_t kBinaryFbxVersionAt = 23;
// The version field starts at 23 and takes four bytes.
constexpr size_t kBinaryFbxFirstRecordAt = 27;
// Files from version 7500 on use 64-bit record fields.
constexpr uint32_t kWideRecordsVersion = 7500;

// The caller must ensure that `width` bytes, at most 8, exist from `at` on. The cast to unsigned
// char keeps bytes of 0x80 and above from being sign-extended into the higher bits.
uint64_t LittleEndian(std::string_view bytes, size_t at, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
    {
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}
}  // namespace

size_t TextNestingDepth(std::string_view text, char comment)
{
    size_t depth = 0;
    size_t deepest = 0;
    for (size_t at = 0; at < text.size(); ++at)
    {
        const char c = text[at];
        if (c == '"')
        {
            // JSON escapes a quote inside a string with a backslash; FBX strings hold none.
            for (++at; at < text.size() && text[at] != '"'; ++at)
            {
                // Steps over the character after a backslash, so an escaped quote does not end the
                // string and brackets behind it stay uncounted.
                at += text[at] == '\\' ? 1 : 0;
            }
        }
        else if (comment != '\0' && c == comment)
        {
            // Without a newline find gives npos, and the loop's increment would wrap that to 0 and
            // scan the text again forever; the text's size ends the loop instead.
            at = std::min(text.find('\n', at), text.size());
        }
        else if (c == '{' || c == '[')
        {
            // For {"a": [1, [2]]} the depth rises to 3 at the inner bracket.
            deepest = std::max(deepest, ++depth);
        }
        else if ((c == '}' || c == ']') && depth > 0)
        {
            // Closing brackets without an opening one are ignored, as the unsigned depth would
            // wrap below zero.
            --depth;
        }
    }
    return deepest;
}

size_t BinaryFbxNestingDepth(std::string_view bytes)
{
    if (bytes.size() < kBinaryFbxFirstRecordAt || !bytes.starts_with(kBinaryFbxMagic))
    {
        return 0;
    }
    const bool wide = LittleEndian(bytes, kBinaryFbxVersionAt, 4) >= kWideRecordsVersion;
    const size_t field = wide ? 8 : 4;
    // That is 13 bytes for version 7400 with its 4-byte fields and 25 bytes from version 7500 on.
    const size_t header = 3 * field + 1;  // end offset, property count, property bytes, name length
    // The end offsets of the records whose children are being walked.
    std::vector<uint64_t> open;
    size_t deepest = 0;
    uint64_t at = kBinaryFbxFirstRecordAt;
    while (at + header <= bytes.size())
    {
        // Leaves each scope whose end has been reached, so a list of children that stops without a
        // closing empty record is handled as well.
        while (!open.empty() && at >= open.back())
        {
            at = open.back();
            open.pop_back();
        }
        if (at + header > bytes.size())
        {
            break;
        }
        const uint64_t end = LittleEndian(bytes, at, field);
        if (end == 0)  // the empty record that closes a list of children
        {
            if (open.empty())
            {
                break;
            }
            at = open.back();
            open.pop_back();
            continue;
        }
        const uint64_t propertyBytes = LittleEndian(bytes, at + 2 * field, field);
        const uint64_t nameLength = static_cast<unsigned char>(bytes[at + 3 * field]);
        // An end beyond `at` makes each step move forward, so the loop finishes. Keeping
        // `propertyBytes` within `end` prevents the sum below from overflowing.
        if (end <= at || end > bytes.size() || propertyBytes > end)
        {
            break;  // malformed: the importer reports it
        }
        const uint64_t children = at + header + nameLength + propertyBytes;
        // Nothing is left between the properties and the end, so the record has no children and
        // does not count as a level.
        if (children >= end)
        {
            at = end;
            continue;
        }
        open.push_back(end);
        // The extra 1 stands for the records inside the scope just opened: a top-level record with
        // children gives 2, while a file whose records have none gives 0.
        deepest = std::max(deepest, open.size() + 1);
        at = children;
    }
    return deepest;
}

bool CheckModelNesting(const std::filesystem::path& path, std::string& error, size_t maxDepth)
{
    const std::string extension = LowerExtension(path);
    std::string bytes;
    std::string readError;
    if ((extension != ".gltf" && extension != ".glb" && extension != ".fbx") ||
        !ZelvarEngine::Platform::ReadRegularFile(path, bytes, readError))
    {
        return true;
    }
    size_t depth = 0;
    if (extension == ".fbx")
    {
        depth =
            bytes.starts_with(kBinaryFbxMagic) ? BinaryFbxNestingDepth(bytes) : TextNestingDepth(bytes, ';');
    }
    else if (const std::optional<std::string> json = GltfJson(path, std::move(bytes)))
    {
        // JSON has no comments, so NUL turns comment skipping off; a semicolon there is ordinary
        // text.
        depth = TextNestingDepth(*json, '\0');
    }
    if (depth > maxDepth)
    {
        error = "it nests deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    return true;
}
}  // namespace ZelvarEditor::Core
