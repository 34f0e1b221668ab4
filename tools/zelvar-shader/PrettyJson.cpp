/*
 * Prints a JSON tree by recursing through non-empty objects and arrays, and leaves every other
 * value to Boost's compact serializer.
 */
#include "PrettyJson.h"

#include <boost/json/serialize.hpp>

#include <string>

namespace ZelvarTools
{
void WritePrettyJson(std::ostream& out, const boost::json::value& value, int depth)
{
    // At depth 1, members get four spaces and the closing bracket two. The opening bracket gets
    // none, because the caller has already written the indent or key before it.
    const std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
    const std::string closingIndent(static_cast<size_t>(depth) * 2, ' ');
    if (const boost::json::object* object = value.if_object(); object && !object->empty())
    {
        out << "{\n";
        size_t i = 0;
        for (const auto& member : *object)
        {
            // Wrapping the key in a JSON string makes the serializer add the quotes and escape
            // special characters.
            out << indent << boost::json::serialize(boost::json::string(member.key())) << ": ";
            WritePrettyJson(out, member.value(), depth + 1);
            out << (++i < object->size() ? ",\n" : "\n");
        }
        out << closingIndent << "}";
    }
    else if (const boost::json::array* array = value.if_array(); array && !array->empty())
    {
        out << "[\n";
        for (size_t i = 0; i < array->size(); ++i)
        {
            out << indent;
            WritePrettyJson(out, (*array)[i], depth + 1);
            out << (i + 1 < array->size() ? ",\n" : "\n");
        }
        out << closingIndent << "]";
    }
    else
    {
        // Empty containers land here too, so they print as {} or [] on one line.
        out << boost::json::serialize(value);
    }
}
}  // namespace ZelvarTools
