// A JSON object with typed accessors; the form of every file the engine writes.
//
// Streams are values: Object() and Array() return copies, SetObject() and SetArray()
// store copies. Getters return false (or a default) when a key is missing or holds
// another type; they never throw.
#pragma once

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <boost/json/object.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ZelvarEngine
{
class SerializationStream
{
public:
    SerializationStream() = default;
    explicit SerializationStream(boost::json::object object) : m_object(std::move(object)) {}

    // Replaces the content with the file's JSON object. False, with `error` set, when the file
    // cannot be read, is not valid JSON, or its root is not an object; the content is then unchanged.
    bool LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);
    bool LoadFromString(const std::string& text, std::string* error = nullptr);
    // Writes pretty-printed JSON to `path` atomically (see Platform::WriteFileAtomically), so a
    // failed save never leaves a half-written file.
    bool SaveToFile(const std::filesystem::path& path, std::string* error = nullptr) const;
    std::string ToString() const;

    bool Has(const std::string& key) const;
    void Remove(const std::string& key);
    bool Empty() const { return m_object.empty(); }
    std::vector<std::string> Keys() const;

    bool GetString(const std::string& key, std::string& out) const;
    void SetString(const std::string& key, const std::string& value);
    // Float getters accept any JSON number that fits a float and refuse others (1e39) like a wrong
    // type. Float setters store infinity as the largest float of its sign and NaN as 0: a written
    // file never holds a number that is not JSON.
    bool GetFloat(const std::string& key, float& out) const;
    void SetFloat(const std::string& key, float value);
    bool GetInt(const std::string& key, int64_t& out) const;
    void SetInt(const std::string& key, int64_t value);
    bool GetBool(const std::string& key, bool& out) const;
    void SetBool(const std::string& key, bool value);
    bool GetVector3(const std::string& key, Vector3& out) const;  // [x, y, z]
    void SetVector3(const std::string& key, const Vector3& value);
    bool GetColor(const std::string& key, Color& out) const;  // [r, g, b, a]
    void SetColor(const std::string& key, const Color& value);
    bool GetFloats(const std::string& key, std::vector<float>& out) const;
    void SetFloats(const std::string& key, const std::vector<float>& values);
    bool GetStrings(const std::string& key, std::vector<std::string>& out) const;
    void SetStrings(const std::string& key, const std::vector<std::string>& values);
    // The UUID stored as text under `key`; the nil UUID when missing or malformed.
    Guid GetGuid(const std::string& key) const;
    void SetGuid(const std::string& key, const Guid& value);

    // The object under `key` (empty when missing or not an object).
    SerializationStream Object(const std::string& key) const;
    bool HasObject(const std::string& key) const;
    // The objects of the array under `key`, in order; elements that are not objects are skipped.
    std::vector<SerializationStream> Array(const std::string& key) const;
    void SetObject(const std::string& key, const SerializationStream& value);
    void SetArray(const std::string& key, const std::vector<SerializationStream>& values);

    const boost::json::object& GetJson() const { return m_object; }
    boost::json::object& GetJson() { return m_object; }

private:
    boost::json::object m_object;
};
}  // namespace ZelvarEngine
