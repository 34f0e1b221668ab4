/*
 * Keeps one JSON object and offers typed access to its keys. Loading parses the text, clamps
 * numbers beyond the double range and replaces the held object last, so a failed load leaves the
 * earlier contents in place. The bool getters return false and leave `out` untouched when the key
 * is missing or its value has the wrong type, while setters replace whatever the key held.
 * Vectors, colours and GUIDs go through the float-array and string forms. Nested objects are
 * copied in and out, so a changed child must be stored again to reach its parent.
 */
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <ZelvarEngine/Platform/AtomicFile.h>
#include <ZelvarEngine/Platform/RegularFile.h>
#include <ZelvarEngine/Serialization/PrettyJson.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <system_error>

namespace ZelvarEngine
{
namespace json = boost::json;

namespace
{
void SetError(std::string* error, std::string message)
{
    // Callers that do not want the reason pass null, and the message is dropped.
    if (error != nullptr)
    {
        *error = std::move(message);
    }
}

// A number that does not fit a float (beyond its range, 1e39) is refused like a value of the
// wrong type, so readers keep their default and report it.
bool ReadNumber(const json::value& value, float& out)
{
    // All three JSON number kinds pass through a double, so an integer such as 2 also reads as a
    // float. Integers above 2^24 may round: 16777217 becomes 16777216.
    double number = 0.0;
    if (value.is_double())
    {
        number = value.get_double();
    }
    else if (value.is_int64())
    {
        number = static_cast<double>(value.get_int64());
    }
    else if (value.is_uint64())
    {
        number = static_cast<double>(value.get_uint64());
    }
    else
    {
        return false;
    }
    // The smallest magnitude that rounds to infinity as a float (the largest float plus half a step).
    constexpr double kBeyondFloat = 0x1.ffffffp127;
    // The negated comparison also refuses NaN, for which `<` is false. 3.4028235e38 lies slightly
    // above the largest float but below the limit, so it passes and rounds down to that float.
    if (!(std::abs(number) < kBeyondFloat))
    {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// JSON has no infinity or NaN: the nearest finite value is stored instead (NaN as 0), so a
// written file always parses again.
template <typename T>
T Finite(T value)
{
    // NaN is tested before the clamp because it compares false with both bounds and would come out
    // of std::clamp unchanged.
    if (std::isnan(value))
    {
        return T{0};
    }
    return std::clamp(value, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
}

// The parser turns numbers beyond the double range into infinity; they are clamped here so that
// they are never written back as a word that is not JSON.
void ClampNonFinite(json::value& value)
{
    // Containers are walked by reference, so nested numbers are replaced in place. Integers,
    // strings, booleans and null are left as they are. A parsed 1e400, for example, ends up as the
    // largest double.
    if (value.is_double())
    {
        value = Finite(value.get_double());
    }
    else if (value.is_array())
    {
        for (json::value& element : value.get_array())
        {
            ClampNonFinite(element);
        }
    }
    else if (value.is_object())
    {
        for (auto& entry : value.get_object())
        {
            ClampNonFinite(entry.value());
        }
    }
}
}  // namespace

bool SerializationStream::LoadFromString(const std::string& text, std::string* error)
{
    std::error_code code;
    json::value parsed = json::parse(text, code);
    if (code)
    {
        SetError(error, "invalid JSON: " + code.message());
        return false;
    }
    // Valid JSON such as `[1, 2]` parses without an error code but has no keys to look up, so it
    // is refused separately.
    if (!parsed.is_object())
    {
        SetError(error, "the JSON document is not an object");
        return false;
    }
    ClampNonFinite(parsed);  // nesting is bounded by the parser's depth limit
    m_object = std::move(parsed.get_object());
    return true;
}

// A read failure is reported with the reader's own reason. A parse failure knows nothing of the
// file, so the path is put in front, as in "scene.json: invalid JSON: ...".
bool SerializationStream::LoadFromFile(const std::filesystem::path& path, std::string* error)
{
    std::string text;
    std::string reason;
    if (!Platform::ReadRegularFile(path, text, reason))
    {
        SetError(error, reason);
        return false;
    }
    if (!LoadFromString(text, &reason))
    {
        SetError(error, path.string() + ": " + reason);
        return false;
    }
    return true;
}

// The whole text is built in memory before the write starts, and it ends with a newline that
// ToString itself does not add.
bool SerializationStream::SaveToFile(const std::filesystem::path& path, std::string* error) const
{
    std::string reason;
    if (!Platform::WriteFileAtomically(path, ToString() + '\n', reason))
    {
        SetError(error, reason);
        return false;
    }
    return true;
}

std::string SerializationStream::ToString() const
{
    std::ostringstream os;
    WritePrettyJson(os, m_object);
    return os.str();
}

bool SerializationStream::Has(const std::string& key) const
{
    return m_object.contains(key);
}

void SerializationStream::Remove(const std::string& key)
{
    // Boost.JSON fills the gap with the last entry, so the order Keys reports can change: removing
    // `a` from `a, b, c` leaves `c, b`. A missing key is ignored.
    m_object.erase(key);
}

std::vector<std::string> SerializationStream::Keys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_object)
    {
        keys.emplace_back(entry.key());
    }
    return keys;
}

bool SerializationStream::GetString(const std::string& key, std::string& out) const
{
    // if_contains returns null for a missing key, which lets one lookup answer both whether the
    // key exists and what type it has.
    const json::value* value = m_object.if_contains(key);
    if (value == nullptr || !value->is_string())
    {
        return false;
    }
    out = std::string(value->get_string());
    return true;
}

void SerializationStream::SetString(const std::string& key, const std::string& value)
{
    // operator[] inserts a null value for a new key, which the assignment then replaces; an
    // existing value of another type is overwritten.
    m_object[key] = value;
}

bool SerializationStream::GetFloat(const std::string& key, float& out) const
{
    const json::value* value = m_object.if_contains(key);
    return value != nullptr && ReadNumber(*value, out);
}

void SerializationStream::SetFloat(const std::string& key, float value)
{
    // Widening a float to double is exact, so the value read back equals the one stored, although
    // 0.1f is held as about 0.10000000149.
    m_object[key] = static_cast<double>(Finite(value));
}

bool SerializationStream::GetInt(const std::string& key, int64_t& out) const
{
    const json::value* value = m_object.if_contains(key);
    if (value == nullptr)
    {
        return false;
    }
    if (value->is_int64())
    {
        out = value->get_int64();
        return true;
    }
    // An unsigned value above INT64_MAX would change its value in the cast, so 9223372036854775808
    // is refused and 9223372036854775807 is still accepted.
    if (value->is_uint64() && value->get_uint64() <= static_cast<uint64_t>(INT64_MAX))
    {
        out = static_cast<int64_t>(value->get_uint64());
        return true;
    }
    // Doubles end here too: 3.0 is not read as the integer 3.
    return false;
}

void SerializationStream::SetInt(const std::string& key, int64_t value)
{
    m_object[key] = value;
}

bool SerializationStream::GetBool(const std::string& key, bool& out) const
{
    const json::value* value = m_object.if_contains(key);
    if (value == nullptr || !value->is_bool())
    {
        return false;
    }
    out = value->get_bool();
    return true;
}

void SerializationStream::SetBool(const std::string& key, bool value)
{
    m_object[key] = value;
}

bool SerializationStream::GetFloats(const std::string& key, std::vector<float>& out) const
{
    const json::value* value = m_object.if_contains(key);
    if (value == nullptr || !value->is_array())
    {
        return false;
    }
    // Elements gather in a local vector so that a bad one, as in `[1, "x"]`, fails the call
    // without leaving half a list in `out`. An empty array succeeds and gives an empty vector.
    std::vector<float> result;
    for (const json::value& element : value->get_array())
    {
        float number = 0.0f;
        if (!ReadNumber(element, number))
        {
            return false;
        }
        result.push_back(number);
    }
    out = std::move(result);
    return true;
}

void SerializationStream::SetFloats(const std::string& key, const std::vector<float>& values)
{
    json::array array;
    for (const float value : values)
    {
        // Each element is made finite on its own, so one NaN becomes 0 and its neighbours keep
        // their values.
        array.emplace_back(static_cast<double>(Finite(value)));
    }
    m_object[key] = std::move(array);
}

bool SerializationStream::GetVector3(const std::string& key, Vector3& out) const
{
    std::vector<float> values;
    // The length must match exactly: arrays of two or four numbers are refused, not padded or cut.
    if (!GetFloats(key, values) || values.size() != 3)
    {
        return false;
    }
    out = {values[0], values[1], values[2]};
    return true;
}

void SerializationStream::SetVector3(const std::string& key, const Vector3& value)
{
    SetFloats(key, {value.x, value.y, value.z});
}

bool SerializationStream::GetColor(const std::string& key, Color& out) const
{
    std::vector<float> values;
    // Alpha is required, so a three-number colour fails and the caller's value stays.
    if (!GetFloats(key, values) || values.size() != 4)
    {
        return false;
    }
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

void SerializationStream::SetColor(const std::string& key, const Color& value)
{
    SetFloats(key, {value.r, value.g, value.b, value.a});
}

bool SerializationStream::GetStrings(const std::string& key, std::vector<std::string>& out) const
{
    const json::value* value = m_object.if_contains(key);
    if (value == nullptr || !value->is_array())
    {
        return false;
    }
    // As in GetFloats, a single element of the wrong type rejects the whole list before `out` is
    // touched.
    std::vector<std::string> result;
    for (const json::value& element : value->get_array())
    {
        if (!element.is_string())
        {
            return false;
        }
        result.emplace_back(element.get_string());
    }
    out = std::move(result);
    return true;
}

void SerializationStream::SetStrings(const std::string& key, const std::vector<std::string>& values)
{
    json::array array;
    for (const std::string& value : values)
    {
        array.emplace_back(value);
    }
    m_object[key] = std::move(array);
}

// Unlike the other typed getters this one has no success flag: a missing or non-string value gives
// a default Guid, and a string yields whatever GuidFromString makes of it.
Guid SerializationStream::GetGuid(const std::string& key) const
{
    std::string text;
    return GetString(key, text) ? GuidFromString(text) : Guid{};
}

void SerializationStream::SetGuid(const std::string& key, const Guid& value)
{
    SetString(key, GuidToString(value));
}

// A missing key and a value that is not an object both give an empty stream, as does a stored
// empty object; HasObject tells the last case apart.
SerializationStream SerializationStream::Object(const std::string& key) const
{
    const json::value* value = m_object.if_contains(key);
    return value != nullptr && value->is_object() ? SerializationStream(value->get_object())
                                                  : SerializationStream();
}

bool SerializationStream::HasObject(const std::string& key) const
{
    const json::value* value = m_object.if_contains(key);
    return value != nullptr && value->is_object();
}

// Elements that are not objects are skipped, so result positions can differ from JSON positions:
// `[{}, 5, {}]` gives two streams, the second from index 2.
std::vector<SerializationStream> SerializationStream::Array(const std::string& key) const
{
    std::vector<SerializationStream> result;
    const json::value* value = m_object.if_contains(key);
    if (value == nullptr || !value->is_array())
    {
        return result;
    }
    for (const json::value& element : value->get_array())
    {
        if (element.is_object())
        {
            result.emplace_back(element.get_object());
        }
    }
    return result;
}

void SerializationStream::SetObject(const std::string& key, const SerializationStream& value)
{
    m_object[key] = value.m_object;
}

void SerializationStream::SetArray(const std::string& key, const std::vector<SerializationStream>& values)
{
    // The children are copied into a new array first, and the key is assigned once it is complete.
    // An empty vector stores an empty array, not a missing key.
    json::array array;
    for (const SerializationStream& value : values)
    {
        array.emplace_back(value.m_object);
    }
    m_object[key] = std::move(array);
}
}  // namespace ZelvarEngine
