// Checks how deep a model file nests before the importer reads it: the importer's parsers
// recurse once per level of a glTF file's JSON and of an FBX file's scopes (text or binary), so
// a file nesting millions of levels deep would overflow their stack.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace ZelvarEditor::Core
{
// Deeper files are refused; real models nest a few dozen levels at most.
inline constexpr size_t kMaxModelNesting = 1000;

// False, with `error` set, when the glTF JSON, the FBX scopes or the binary FBX records of the
// file at `path` nest deeper than `maxDepth`. Files of other kinds, and files that cannot be
// read here, pass: the importer then reports what is wrong with them.
bool CheckModelNesting(const std::filesystem::path& path, std::string& error,
                       size_t maxDepth = kMaxModelNesting);

// The deepest nesting of "{" and "[" in `text` outside its strings ("..."), and outside comments
// from `comment` to the line's end when `comment` is not NUL.
size_t TextNestingDepth(std::string_view text, char comment);
// The deepest nesting of node records in a binary FBX file, or 0 when `bytes` are no such file.
size_t BinaryFbxNestingDepth(std::string_view bytes);
}  // namespace ZelvarEditor::Core
