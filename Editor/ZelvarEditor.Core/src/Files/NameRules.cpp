/*
 * Checks a proposed file name, given without its extension, and answers with the reason for
 * refusal or an empty string when it is allowed. The rules run in order and the first one broken
 * supplies the reason.
 */
#include <ZelvarEditor/NameRules.h>

#include <algorithm>
#include <string_view>

namespace ZelvarEditor::Core
{
namespace
{
constexpr std::string_view kMetadataSuffix = ".json";

bool IsControlCharacter(char c)
{
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}
}  // namespace

std::string NameRefusal(const std::string& name, const std::string& extension)
{
    if (name.empty())
    {
        return "a name cannot be empty";
    }
    if (name == "." || name == "..")
    {
        return "a name cannot be \".\" or \"..\"";
    }
    if (name.find_first_of("/\\") != std::string::npos)
    {
        return "a name cannot hold separators (\"/\" or \"\\\")";
    }
    if (name.front() == '.')
    {
        return "a name cannot start with \".\" (such files are hidden)";
    }
    if (std::any_of(name.begin(), name.end(), IsControlCharacter))
    {
        return "a name cannot hold control characters (NUL, line breaks, tabs)";
    }
    // Measures the metadata name, the longest one derived from it: "Rock" with ".png" counts 4 + 4
    // + 5 = 13 bytes. Bytes are counted, not letters.
    if (name.size() + extension.size() + kMetadataSuffix.size() > kMaxFileNameBytes)
    {
        return "the name is too long: with \"" + extension + std::string(kMetadataSuffix) + "\" it passes " +
               std::to_string(kMaxFileNameBytes) + " bytes";
    }
    return {};
}
}  // namespace ZelvarEditor::Core
