// The include rules inside one library: which of its folders may include which. The rules are
// read from a block of docs/architecture.md, so the page and the check never disagree.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ZelvarTests
{
struct ComponentRules
{
    // The folder whose sources are checked, relative to the repository; units are named
    // relative to it.
    std::string sources;
    // A folder of public headers "<prefix>/Name.h" belonging to the unit that implements them
    // (the unit of Name.cpp, or of the first folder of a nested header); empty when none.
    std::string publicHeaders;
    // Units any unit may include (header-only helpers).
    std::set<std::string> anywhere;
    // Each unit, a folder, a file (its path) or the stem of a file at the top of `sources`, with
    // the units it sits directly on, as written. A file belongs to the most precise unit.
    std::map<std::string, std::vector<std::string>> below;
};

// Reads every "```include-rules" block of `text`. Lines: "component <sources> [public <folder>]",
// "anywhere <unit>...", "<unit>: <unit>...", blank lines and "#" comments. Throws
// std::runtime_error naming the line for anything else.
std::vector<ComponentRules> ParseIncludeRules(const std::string& text);

// One message per include that breaks `rules` (or per file in a unit the rules do not place),
// naming the file, the include and the rule it breaks. Includes that leave the component (system,
// other libraries) and those that resolve to no file are not checked. `filesChecked` counts the
// files read.
std::vector<std::string> CheckIncludes(const std::filesystem::path& repository, const ComponentRules& rules,
                                       size_t* filesChecked = nullptr);
}  // namespace ZelvarTests
