/*
 * Writes a JSON value as indented text, four spaces to a level, by walking it recursively. Objects
 * get one member per line, and arrays stay on one line unless they hold an object or another
 * array. Strings, keys and other non-double scalars go through the library's serializer, which
 * does the quoting and escaping; finite doubles are formatted here.
 */
#include <ZelvarEngine/Serialization/PrettyJson.h>

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace ZelvarEngine
{
namespace json = boost::json;

namespace
{
// Numbers are written in the shortest text that reads back to the same value: one that came
// from a float is written as that float ("0.1", "-12", "0"), not as the double it widened to
// ("1.0000000149011612E-1", "-1.2E1", "0E0"), so files stay readable and diff well.
std::string FormatNumber(double value)
{
    if (!std::isfinite(value))
    {
        return json::serialize(json::value(value));
    }
    if (value == 0.0 && std::signbit(value))
    {
        return "-0.0";  // "-0" would read back as the integer 0
    }
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    std::array<char, 32> text{};
    const float narrowed = static_cast<float>(value);
    // A float 0.1 widened to 0.10000000149011612 survives the trip through float, so it prints as
    // "0.1". The double nearest to 1/3 does not, and prints with all the digits it needs.
    const auto written = static_cast<double>(narrowed) == value
                             ? std::to_chars(text.data(), text.data() + text.size(), narrowed)
                             : std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), written.ptr);
}

void WriteScalar(std::ostream& os, const json::value& value)
{
    if (value.is_double())
    {
        os << FormatNumber(value.get_double());
        return;
    }
    os << json::serialize(value);
}

// Writes no indent before the value itself, as the caller has already placed it after a key or an
// indent. The indent string is shared by all levels, so each level must take off the four spaces
// it added.
void WritePretty(std::ostream& os, const json::value& value, std::string& indent)
{
    switch (value.kind())
    {
        case json::kind::object:
        {
            const json::object& object = value.get_object();
            if (object.empty())
            {
                os << "{}";
                return;
            }
            os << "{\n";
            indent += "    ";
            for (auto it = object.begin(); it != object.end(); ++it)
            {
                os << indent << json::serialize(it->key()) << ": ";
                WritePretty(os, it->value(), indent);
                os << (std::next(it) == object.end() ? "\n" : ",\n");
            }
            // Shortened before the closing brace, so that the brace lines up with the line that
            // opened the object.
            indent.resize(indent.size() - 4);
            os << indent << "}";
            return;
        }
        case json::kind::array:
        {
            const json::array& array = value.get_array();
            // One nested element is enough to break the list: [1,2] stays on one line, while
            // [[1,2],3] puts [1,2] and 3 on lines of their own.
            const bool scalars = std::all_of(array.begin(), array.end(),
                                             [](const json::value& element)
                                             { return !element.is_object() && !element.is_array(); });
            if (array.empty() || scalars)
            {
                // Short numeric lists stay on one line.
                os << "[";
                for (auto it = array.begin(); it != array.end(); ++it)
                {
                    os << (it == array.begin() ? "" : ",");
                    WriteScalar(os, *it);
                }
                os << "]";
                return;
            }
            os << "[\n";
            indent += "    ";
            for (auto it = array.begin(); it != array.end(); ++it)
            {
                os << indent;
                WritePretty(os, *it, indent);
                os << (std::next(it) == array.end() ? "\n" : ",\n");
            }
            indent.resize(indent.size() - 4);
            os << indent << "]";
            return;
        }
        default:
            WriteScalar(os, value);
    }
}
}  // namespace

void WritePrettyJson(std::ostream& out, const boost::json::value& value)
{
    // Starts empty, so the outermost value sits at the left margin; no newline follows it.
    std::string indent;
    WritePretty(out, value, indent);
}
}  // namespace ZelvarEngine
