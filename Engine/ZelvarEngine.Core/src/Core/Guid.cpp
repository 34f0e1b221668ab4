/*
 * Converts UUIDs to and from text and creates random ones. Parsing reports malformed text by
 * returning a zeroed Guid, so callers cannot tell it from a correctly written all-zero UUID.
 */
#include <ZelvarEngine/Core/Guid.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cctype>
#include <mutex>

namespace ZelvarEngine
{
std::string GuidToString(const Guid& guid)
{
    return boost::uuids::to_string(guid);
}

Guid GuidFromString(std::string_view text)
{
    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", optionally in braces, any case.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
    {
        text = text.substr(1, 36);
    }
    Guid guid{};
    if (text.size() != 36)
    {
        return Guid{};
    }
    size_t byte = 0;
    for (size_t i = 0; i < text.size();)
    {
        // The groups between hyphens have even lengths (8, 4, 4, 4, 12), so reading digits in
        // pairs lands exactly on these positions and i + 1 stays within the 36 characters.
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (text[i] != '-')
            {
                return Guid{};
            }
            ++i;
            continue;
        }
        const auto hex = [](char c) -> int
        {
            if (std::isdigit(static_cast<unsigned char>(c)))
            {
                return c - '0';
            }
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
        };
        const int high = hex(text[i]);
        const int low = hex(text[i + 1]);
        if (high < 0 || low < 0)
        {
            return Guid{};
        }
        // "3f" becomes 3 * 16 + 15 = 63. A well-formed text fills exactly 16 bytes.
        guid.data[byte++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    return guid;
}

Guid NewGuid()
{
    static std::mutex mutex;
    // The generator keeps state between calls and is not thread-safe, hence the mutex.
    static boost::uuids::random_generator generator;
    std::lock_guard lock(mutex);
    return generator();
}
}  // namespace ZelvarEngine
