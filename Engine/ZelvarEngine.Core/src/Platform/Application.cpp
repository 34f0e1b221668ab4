/*
 * Finds the folder of the running program and converts text between UTF-8 bytes and wide strings.
 * The two conversions treat one wide character as one whole code point, which relies on the 32-bit
 * wchar_t of Linux; surrogate pairs are neither made nor joined.
 */
#include <ZelvarEngine/Platform/Application.h>

#include <system_error>

namespace ZelvarEngine::Platform
{
std::filesystem::path Application::GetExecutablePath()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current directory stands in for the program's folder.
    return error ? std::filesystem::current_path() : executable.parent_path();
}

std::wstring CharToString(const char* text)
{
    std::wstring result;
    if (text == nullptr)
    {
        return result;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes != 0)
    {
        const unsigned char lead = *bytes++;
        int extra = 0;
        uint32_t codePoint = lead;
        // The lead byte tells how many bytes follow and gives the top bits. For E2 82 AC, E2 means
        // two more and leaves 2; adding 82 gives 0x82, and adding AC gives 0x20AC.
        if (lead >= 0xF0)
        {
            extra = 3;
            codePoint = lead & 0x07u;
        }
        else if (lead >= 0xE0)
        {
            extra = 2;
            codePoint = lead & 0x0Fu;
        }
        else if (lead >= 0xC0)
        {
            extra = 1;
            codePoint = lead & 0x1Fu;
        }
        // The terminating zero is not a continuation byte, so a sequence cut short ends here
        // without reading past the text. The byte that broke the sequence is kept and starts the
        // next character.
        for (; extra > 0 && (*bytes & 0xC0u) == 0x80u; --extra)
        {
            codePoint = (codePoint << 6) | (*bytes++ & 0x3Fu);
        }
        result.push_back(extra == 0 ? static_cast<wchar_t>(codePoint) : L'\uFFFD');
    }
    return result;
}

std::string WStringToString(const std::wstring& text)
{
    std::string result;
    // A lower bound only: a character takes one to four bytes, so the string may still grow.
    result.reserve(text.size());
    for (const wchar_t character : text)
    {
        const auto codePoint = static_cast<uint32_t>(character);
        if (codePoint < 0x80)
        {
            result.push_back(static_cast<char>(codePoint));
        }
        else if (codePoint < 0x800)
        {
            result.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            result.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
        else if (codePoint < 0x10000)
        {
            result.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            result.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
        else
        {
            result.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            result.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }
    return result;
}
}  // namespace ZelvarEngine::Platform
