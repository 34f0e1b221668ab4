/*
 * Turns the command line into checked render options or one error text. Arguments are taken as
 * pairs of name and value; each value is checked and stored as it comes, and the first problem
 * ends the parse. A last pass makes sure that every option was given.
 */
#include "RenderOptions.h"

#include <charconv>
#include <limits>
#include <map>

namespace ZelvarRender
{
namespace
{
// The whole text must be one number: `12a`, an empty text, a sign or a leading space is refused,
// and so is 0. A number too big for the type fails as well, such as 65536 for uint16_t.
template <typename Number>
std::optional<Number> ParsePositive(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
    {
        return std::nullopt;
    }
    return value;
}

// Splits at the first `x`: `1280x720` gives 1280 and 720, while `1280x720x2` leaves `720x2` as the
// height and is refused. `options` changes only when both sides are valid.
bool ParseSize(const std::string& text, RenderOptions& options)
{
    const size_t separator = text.find('x');
    if (separator == std::string::npos)
    {
        return false;
    }
    const auto width = ParsePositive<uint16_t>(std::string_view(text).substr(0, separator));
    const auto height = ParsePositive<uint16_t>(std::string_view(text).substr(separator + 1));
    if (!width || !height)
    {
        return false;
    }
    options.width = *width;
    options.height = *height;
    return true;
}

// Checks and stores one option's value; the error names what was wrong with it.
std::string StoreOption(const std::string& name, const std::string& value, RenderOptions& options)
{
    if (name == "--project")
    {
        options.project = value;
    }
    else if (name == "--scene")
    {
        options.scene = value;
    }
    else if (name == "--mode")
    {
        if (value != kEditorMode && value != kHybridMode)
        {
            return "unsupported --mode \"" + value + "\" (supported: editor, hybrid)";
        }
        options.mode = value;
    }
    else if (name == "--size")
    {
        if (!ParseSize(value, options))
        {
            return "--size must be WIDTHxHEIGHT with both between 1 and 65535, not \"" + value + "\"";
        }
    }
    else if (name == "--frames")
    {
        const auto frames = ParsePositive<uint32_t>(value);
        if (!frames)
        {
            return "--frames must be a whole number of at least 1, not \"" + value + "\"";
        }
        options.frames = *frames;
    }
    else if (name == "--out")
    {
        options.out = value;
    }
    else
    {
        return "unknown option \"" + name + "\"";
    }
    return {};
}
}  // namespace

ParsedOptions ParseRenderOptions(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    // The map is sorted, so the missing option reported is the alphabetically first one; with no
    // arguments that is --frames.
    std::map<std::string, bool> given{{"--project", false}, {"--scene", false},  {"--mode", false},
                                      {"--size", false},    {"--frames", false}, {"--out", false}};
    for (size_t i = 0; i < arguments.size(); i += 2)
    {
        const std::string& name = arguments[i];
        // A value is whatever follows the name, even another option: `--scene --mode editor`
        // stores `--mode` as the scene, then stops at `editor` for want of a value.
        if (i + 1 >= arguments.size())
        {
            return {std::nullopt, "option \"" + name + "\" needs a value"};
        }
        if (std::string error = StoreOption(name, arguments[i + 1], options); !error.empty())
        {
            return {std::nullopt, error};
        }
        // StoreOption has refused unknown names by now, so this adds no key. A repeated option is
        // accepted and its last value stays.
        given[name] = true;
    }
    for (const auto& [name, present] : given)
    {
        if (!present)
        {
            return {std::nullopt, "missing option " + name};
        }
    }
    return {options, {}};
}
}  // namespace ZelvarRender
