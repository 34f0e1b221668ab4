/*
 * Checks that the includes of a component follow the layering written down in a text's
 * include-rules blocks. ParseIncludeRules turns the blocks into one ComponentRules per component,
 * and CheckIncludes applies one of them to the files on disk. For that it builds a Component,
 * which maps each file to a unit, finds the file an include names, and decides whether the one
 * unit may use the other. Includes that lead out of the component are ignored. Malformed rules
 * throw, while broken includes are returned as messages.
 */
#include "IncludeRules.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace ZelvarTests
{
namespace
{
// Splits at any run of whitespace, so a blank line gives an empty list and indentation is ignored.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}

// Puts one space between words, whatever spacing the rules text had.
std::string Joined(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
    {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

bool IsSource(const std::filesystem::path& file)
{
    return file.extension() == ".h" || file.extension() == ".cpp";
}

// Where the units of one component lie, and what each may include.
class Component
{
public:
    // Makes the folders canonical, then records for each .cpp file the unit it belongs to, for use
    // by UnitOfPublicHeader. UnitOfSource already runs in here, so m_rules and m_root must be set
    // before the loop. A sources folder that does not exist makes the directory iterator throw.
    Component(const std::filesystem::path& repository, const ComponentRules& rules)
        : m_rules(rules),
          m_repository(std::filesystem::weakly_canonical(repository)),
          m_root(std::filesystem::weakly_canonical(repository / rules.sources))
    {
        // Without a public folder m_public stays empty, and each use of it tests for that first.
        if (!rules.publicHeaders.empty())
        {
            m_public = std::filesystem::weakly_canonical(repository / rules.publicHeaders);
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
        {
            if (entry.path().extension() == ".cpp")
            {
                // An empty string marks an implementation that lies in no unit. Only the first
                // file found for a stem is kept.
                m_implementedIn.emplace(entry.path().stem().string(),
                                        UnitOfSource(entry.path()).value_or(""));
            }
        }
    }

    std::vector<std::filesystem::path> Files() const
    {
        std::vector<std::filesystem::path> files;
        for (const std::filesystem::path& folder : {m_root, m_public})
        {
            if (folder.empty())
            {
                continue;
            }
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            {
                if (entry.is_regular_file() && IsSource(entry.path()))
                {
                    files.push_back(entry.path());
                }
            }
        }
        return files;
    }

    // The public folder is tested first, so its headers follow the public rules even if that
    // folder lies inside the sources.
    std::optional<std::string> UnitOf(const std::filesystem::path& file) const
    {
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(file);
        if (!m_public.empty() && IsInside(canonical, m_public))
        {
            return UnitOfPublicHeader(canonical.lexically_relative(m_public));
        }
        return UnitOfSource(canonical);
    }

    // The file `include` names from `file`, when it lies in this component.
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& file,
                                                 const std::string& include, bool quoted) const
    {
        std::vector<std::filesystem::path> candidates;
        if (quoted)
        {
            // A quoted include is looked up beside the including file, then from the sources
            // folder. The order matters when both places have a file of that name.
            candidates = {file.parent_path() / include, m_root / include};
        }
        if (!m_public.empty())
        {
            // Public headers are included with their folder's own name in front, hence the parent.
            // With include/Lib as the public folder, <Lib/Log.h> is looked up as
            // include/Lib/Log.h.
            candidates.push_back(m_public.parent_path() / include);
        }
        for (const std::filesystem::path& candidate : candidates)
        {
            // With an error code the test returns false for a path that cannot be read, instead of
            // throwing.
            std::error_code error;
            if (!std::filesystem::is_regular_file(candidate, error))
            {
                continue;
            }
            const std::filesystem::path canonical = std::filesystem::weakly_canonical(candidate);
            // A file that exists but lies outside the component is passed over, and the next
            // candidate is tried.
            if (IsInside(canonical, m_root) || (!m_public.empty() && IsInside(canonical, m_public)))
            {
                return candidate;
            }
        }
        return std::nullopt;
    }

    // Permission passes down through the rules. Given "App: Core" and "Core: Base", App may
    // include Base although its own rule does not name it, but Base may not include App.
    bool MayInclude(const std::string& unit, const std::string& target) const
    {
        if (unit == target || m_rules.anywhere.contains(target))
        {
            return true;
        }
        std::set<std::string> seen;
        // A std::function held by reference lets the lambda call itself.
        const std::function<bool(const std::string&)> reaches = [&](const std::string& from)
        {
            const auto rule = m_rules.below.find(from);
            // A unit without a rule of its own reaches nothing. Visiting a unit a second time also
            // ends the search there, so rules that form a circle, such as A below B and B below A,
            // cannot recurse forever.
            if (rule == m_rules.below.end() || !seen.insert(from).second)
            {
                return false;
            }
            for (const std::string& lower : rule->second)
            {
                if (lower == target || reaches(lower))
                {
                    return true;
                }
            }
            return false;
        };
        return reaches(unit);
    }

    // Rebuilds the rule for messages, with just the name and a colon if nothing is below the unit.
    std::string RuleOf(const std::string& unit) const
    {
        const auto rule = m_rules.below.find(unit);
        return rule == m_rules.below.end() || rule->second.empty() ? unit + ":"
                                                                   : unit + ": " + Joined(rule->second);
    }

    // Uses forward slashes on every platform, so the messages are the same everywhere.
    std::string Relative(const std::filesystem::path& file) const
    {
        return std::filesystem::weakly_canonical(file).lexically_relative(m_repository).generic_string();
    }

private:
    // Compares the text of the paths only, so both must be canonical already. A relative path
    // starting with ".." leads out of the folder, and an empty one means the two have no common
    // root.
    static bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder)
    {
        const std::string relative = file.lexically_relative(folder).generic_string();
        return !relative.empty() && relative.rfind("..", 0) != 0;
    }

    bool IsUnit(const std::string& name) const
    {
        return m_rules.below.contains(name) || m_rules.anywhere.contains(name);
    }

    // The longest unit that is the file's folder or one above it; a file at the top is its own
    // unit, named by its stem.
    std::optional<std::string> UnitOfSource(const std::filesystem::path& file) const
    {
        const std::filesystem::path relative =
            std::filesystem::weakly_canonical(file).lexically_relative(m_root);
        // A rule may name a single file with its extension, and that wins over the folder the file
        // is in.
        if (IsUnit(relative.generic_string()))
        {
            return relative.generic_string();
        }
        std::filesystem::path folder = relative.parent_path();
        if (folder.empty())
        {
            const std::string stem = relative.stem().string();
            return IsUnit(stem) ? std::optional(stem) : std::nullopt;
        }
        // Goes from the innermost folder outwards. For Core/Device/Queue.cpp it tries Core/Device,
        // then Core, and ends when no parent is left.
        for (; !folder.empty(); folder = folder.parent_path())
        {
            if (IsUnit(folder.generic_string()))
            {
                return folder.generic_string();
            }
        }
        return std::nullopt;
    }

    // Public headers need not mirror the source folders. In a subfolder, the first folder alone
    // decides: Rendering/Vulkan/Device.h belongs to Rendering. At the top, a unit named like the
    // header comes first, then the unit of the .cpp file with the same stem.
    std::optional<std::string> UnitOfPublicHeader(const std::filesystem::path& relative) const
    {
        if (relative.has_parent_path())
        {
            const std::string first = relative.begin()->string();
            return IsUnit(first) ? std::optional(first) : std::nullopt;
        }
        const std::string stem = relative.stem().string();
        if (IsUnit(stem))
        {
            return stem;
        }
        const auto implementation = m_implementedIn.find(stem);
        if (implementation != m_implementedIn.end() && !implementation->second.empty())
        {
            return implementation->second;
        }
        return std::nullopt;
    }

    // A reference, so the rules must outlive the component.
    const ComponentRules& m_rules;
    // Canonical, as every file is compared after being made canonical.
    std::filesystem::path m_repository;
    std::filesystem::path m_root;
    std::filesystem::path m_public;
    std::map<std::string, std::string> m_implementedIn;
};
}  // namespace

// Reads only the lines inside ```include-rules fences and skips all other text. There may be
// several blocks, and a component begun in one continues into the next, since only a new component
// line ends it.
std::vector<ComponentRules> ParseIncludeRules(const std::string& text)
{
    std::vector<ComponentRules> components;
    std::istringstream lines(text);
    bool inBlock = false;
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // Counts lines outside the blocks too, so an error gives the line's place in the whole
        // text.
        ++number;
        if (!inBlock)
        {
            inBlock = line.rfind("```include-rules", 0) == 0;
            continue;
        }
        if (line.rfind("```", 0) == 0)
        {
            inBlock = false;
            continue;
        }
        const std::vector<std::string> words = Words(line);
        if (words.empty() || words.front().front() == '#')
        {
            continue;
        }
        // Throws, so the code after a call to it can rely on the condition it guards.
        const auto fail = [&](const std::string& why)
        { throw std::runtime_error("include rules, line " + std::to_string(number) + ": " + why); };
        if (words.front() == "component")
        {
            if (words.size() != 2 && !(words.size() == 4 && words[2] == "public"))
            {
                fail("expected \"component <sources> [public <folder>]\"");
            }
            components.push_back({words[1], words.size() == 4 ? words[3] : "", {}, {}});
            continue;
        }
        if (components.empty())
        {
            fail("a rule before any component");
        }
        ComponentRules& component = components.back();
        if (words.front() == "anywhere")
        {
            // Several such lines for one component add up, unlike unit rules, which may appear
            // only once.
            component.anywhere.insert(words.begin() + 1, words.end());
        }
        else if (words.front().back() == ':')
        {
            // The colon must touch the name: "Core: Base" defines Core, while "Core : Base" falls
            // through to the error below.
            const std::string unit = words.front().substr(0, words.front().size() - 1);
            if (unit.empty() || component.below.contains(unit))
            {
                fail("a unit named twice or without a name");
            }
            // A unit with nothing after the colon gets an empty list: it is known, but may include
            // only itself and the units allowed anywhere.
            component.below[unit] = {words.begin() + 1, words.end()};
        }
        else
        {
            fail("expected \"<unit>: <units below it>\"");
        }
    }
    return components;
}

// Returns one message for each file without a unit and each include that is not allowed, so an
// empty result means the rules hold.
std::vector<std::string> CheckIncludes(const std::filesystem::path& repository, const ComponentRules& rules,
                                       size_t* filesChecked)
{
    const Component component(repository, rules);
    // The first group is the opening quote or bracket, which selects the lookup in Resolve, and
    // the second is the path. For `#include "Core/Log.h"` they are `"` and `Core/Log.h`.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> broken;
    const std::vector<std::filesystem::path> files = component.Files();
    for (const std::filesystem::path& file : files)
    {
        const std::optional<std::string> unit = component.UnitOf(file);
        // Without a unit there is no rule to check against, so the file is reported once and its
        // includes are not read.
        if (!unit)
        {
            broken.push_back(component.Relative(file) + " lies in no unit of the include rules");
            continue;
        }
        std::ifstream stream(file);
        int number = 0;
        for (std::string line; std::getline(stream, line);)
        {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, includeLine))
            {
                continue;
            }
            const std::optional<std::filesystem::path> target =
                component.Resolve(file, match[2].str(), match[1].str() == "\"");
            // Not a file of this component, such as a standard or library header, so the rules
            // have no say.
            if (!target)
            {
                continue;
            }
            const std::optional<std::string> targetUnit = component.UnitOf(*target);
            // A target inside the component but in no unit is always reported, whatever the
            // including unit is.
            if (!targetUnit || !component.MayInclude(*unit, *targetUnit))
            {
                broken.push_back(component.Relative(file) + ":" + std::to_string(number) + " includes " +
                                 match[2].str() + " (" + targetUnit.value_or("no unit") +
                                 "), which the rule \"" + component.RuleOf(*unit) + "\" does not allow");
            }
        }
    }
    // Counts files without a unit as well. A caller can use it to notice a check that found no
    // files and so passed without testing anything; null means it is not wanted.
    if (filesChecked != nullptr)
    {
        *filesChecked = files.size();
    }
    return broken;
}
}  // namespace ZelvarTests
