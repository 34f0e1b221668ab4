// Reads the plain values of one object of a scene file. A value that is missing keeps its
// default silently; a value that is there but unusable (of the wrong type, a number beyond the
// float range, a list of the wrong length) keeps its default and is reported as a warning.
#pragma once

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
class SceneValueReader
{
public:
    // `context` names the object in warnings ("entity \"Cube\" transform").
    SceneValueReader(const ZelvarEngine::SerializationStream& stream, std::string context,
                     std::vector<std::string>& warnings)
        : m_stream(stream), m_context(std::move(context)), m_warnings(warnings)
    {
    }

    // True when `out` took the file's value.
    template <typename T>
    bool Read(const std::string& key, T& out) const
    {
        return Check(key, Get(key, out));
    }

    // A list of exactly `count` numbers.
    bool ReadFloats(const std::string& key, size_t count, std::vector<float>& out) const
    {
        std::vector<float> values;
        const bool read = m_stream.GetFloats(key, values) && values.size() == count;
        if (read)
        {
            out = std::move(values);
        }
        return Check(key, read);
    }

private:
    bool Get(const std::string& key, float& out) const { return m_stream.GetFloat(key, out); }
    bool Get(const std::string& key, int64_t& out) const { return m_stream.GetInt(key, out); }
    bool Get(const std::string& key, bool& out) const { return m_stream.GetBool(key, out); }
    bool Get(const std::string& key, std::string& out) const { return m_stream.GetString(key, out); }
    bool Get(const std::string& key, ZelvarEngine::Vector3& out) const
    {
        return m_stream.GetVector3(key, out);
    }
    bool Get(const std::string& key, ZelvarEngine::Color& out) const { return m_stream.GetColor(key, out); }

    bool Check(const std::string& key, bool read) const
    {
        if (!read && m_stream.Has(key))
        {
            m_warnings.push_back(m_context + ": \"" + key + "\" has an unusable value; it keeps its default");
        }
        return read;
    }

    const ZelvarEngine::SerializationStream& m_stream;
    std::string m_context;
    std::vector<std::string>& m_warnings;
};
}  // namespace ZelvarEditor::Core
