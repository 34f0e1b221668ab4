// Process-level platform queries and string conversions at the file-system boundary.
#pragma once

#include <filesystem>
#include <string>

namespace ZelvarEngine::Platform
{
class Application
{
public:
    // The folder that holds the running executable.
    static std::filesystem::path GetExecutablePath();
};

// UTF-8 to wide string.
std::wstring CharToString(const char* text);
// Wide string to UTF-8.
std::string WStringToString(const std::wstring& text);
}  // namespace ZelvarEngine::Platform
