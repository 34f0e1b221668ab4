// The rule every name the editor gives a new or renamed asset file, folder or scene follows, so
// that the name stays one visible path element whose metadata file can exist beside it.
#pragma once

#include <string>

namespace ZelvarEditor::Core
{
// File names are at most this many bytes long on the file systems the editor runs on.
inline constexpr size_t kMaxFileNameBytes = 255;

// Why `name` cannot name an asset whose file name is `name` followed by `extension` (".zmat";
// empty for a folder), or an empty string when it can. A name must not be empty, "." or "..",
// start with "." (such files are hidden and never assets), hold "/", "\", NUL, a line break or
// another control character, or be so long that the asset's metadata name ("<file>.json")
// passes kMaxFileNameBytes.
std::string NameRefusal(const std::string& name, const std::string& extension = "");
}  // namespace ZelvarEditor::Core
