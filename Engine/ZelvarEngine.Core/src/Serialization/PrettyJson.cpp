#include <ZelvarEngine/Serialization/PrettyJson.h>

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <iterator>
#include <string>

namespace ZelvarEngine
{
namespace json = boost::json;

namespace
{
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
            indent.resize(indent.size() - 4);
            os << indent << "}";
            return;
        }
        case json::kind::array:
        {
            const json::array& array = value.get_array();
            const bool scalars = std::all_of(array.begin(), array.end(),
                                             [](const json::value& element)
                                             { return !element.is_object() && !element.is_array(); });
            if (array.empty() || scalars)
            {
                os << json::serialize(array);  // short numeric lists stay on one line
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
            os << json::serialize(value);
    }
}
}  // namespace

void WritePrettyJson(std::ostream& out, const boost::json::value& value)
{
    std::string indent;
    WritePretty(out, value, indent);
}
}  // namespace ZelvarEngine
