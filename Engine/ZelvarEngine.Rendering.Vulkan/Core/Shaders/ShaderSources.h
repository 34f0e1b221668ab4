// The source text the glslang compiler reads: resolving #include, and the limits that keep a
// hostile source from exhausting the compiler (deep nesting overflows its recursive parser,
// a file that includes itself expands without end).
#pragma once

#include <glslang/Public/ShaderLang.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace ZelvarEngine::Rendering::Vulkan
{
// Brackets nest at most this deep in one source file; real shaders stay far below.
inline constexpr size_t kMaxBracketDepth = 1000;
// Includes nest at most this deep, and one compile reads at most this many included files.
inline constexpr size_t kMaxIncludeDepth = 32;
inline constexpr size_t kMaxIncludedFiles = 1024;

// False, with `error` naming `sourceName`, when brackets ("(", "[", "{") in `text` nest deeper
// than kMaxBracketDepth.
bool CheckBracketNesting(std::string_view text, const std::string& sourceName, std::string& error);

// Resolves #include "x" against the including file's folder, then the include directory, and
// #include <x> against the include directory. An include beyond the limits above, or of a file
// whose brackets nest too deep, fails the compile with a message that says why.
class ShaderIncluder : public glslang::TShader::Includer
{
public:
    explicit ShaderIncluder(std::filesystem::path directory) : m_directory(std::move(directory)) {}

    IncludeResult* includeLocal(const char* headerName, const char* includerName, size_t depth) override;
    IncludeResult* includeSystem(const char* headerName, const char* includerName, size_t depth) override;
    void releaseInclude(IncludeResult* result) override;

private:
    // Null when `path` cannot be read (the caller then tries the next folder).
    IncludeResult* Open(const std::filesystem::path& path);
    // A result the compiler reports as the include's error.
    static IncludeResult* Refuse(const std::string& message);
    IncludeResult* CheckLimits(const char* headerName, size_t depth);

    std::filesystem::path m_directory;
    size_t m_includedFiles = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
