/*
 * Feeds the glslang compiler's #include handling and limits what it is given. Each lookup passes
 * the depth and count limits first, then reads the file and checks its brackets before handing it
 * over. Null lets the search go on, while a nameless result ends it with a message. Results live
 * on the heap until they are given back to releaseInclude.
 */
#include "Core/Shaders/ShaderSources.h"

#include <ZelvarEngine/Platform/RegularFile.h>

namespace ZelvarEngine::Rendering::Vulkan
{
// One counter serves all bracket kinds and doesn't pair them, and brackets in comments or strings
// count too: "([{" reaches 3, and the 1001st bracket open at once fails.
bool CheckBracketNesting(std::string_view text, const std::string& sourceName, std::string& error)
{
    size_t depth = 0;
    for (const char c : text)
    {
        if (c == '(' || c == '[' || c == '{')
        {
            if (++depth > kMaxBracketDepth)
            {
                error = sourceName + ": brackets nest deeper than " + std::to_string(kMaxBracketDepth) +
                        " levels";
                return false;
            }
        }
        else if ((c == ')' || c == ']' || c == '}') && depth > 0)
        {
            // The guard above keeps a stray closing bracket from wrapping the unsigned depth.
            --depth;
        }
    }
    return true;
}

ShaderIncluder::IncludeResult* ShaderIncluder::includeLocal(const char* headerName, const char* includerName,
                                                            size_t depth)
{
    if (IncludeResult* refused = CheckLimits(headerName, depth))
        return refused;
    // The main source is named by its bare file name; included files by their absolute path.
    const std::filesystem::path includer(includerName ? includerName : "");
    // A bare name has an empty parent path, which leaves m_directory itself; a relative one
    // resolves below it.
    const std::filesystem::path folder =
        includer.is_absolute() ? includer.parent_path() : m_directory / includer.parent_path();
    // A refused file is not null either, so its message isn't lost to the second lookup.
    if (IncludeResult* result = Open(folder / headerName))
        return result;
    return Open(m_directory / headerName);
}

ShaderIncluder::IncludeResult* ShaderIncluder::includeSystem(const char* headerName, const char*,
                                                             size_t depth)
{
    if (IncludeResult* refused = CheckLimits(headerName, depth))
        return refused;
    return Open(m_directory / headerName);
}

void ShaderIncluder::releaseInclude(IncludeResult* result)
{
    if (result)
    {
        // userData is the string that the result's text pointer refers into, so both go together.
        delete static_cast<std::string*>(result->userData);
        delete result;
    }
}

ShaderIncluder::IncludeResult* ShaderIncluder::CheckLimits(const char* headerName, size_t depth)
{
    if (depth > kMaxIncludeDepth)
        return Refuse("includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " levels (does \"" +
                      headerName + "\" include itself?)");
    // Counts lookups, not distinct files: a header included twice uses two of the 1024.
    if (++m_includedFiles > kMaxIncludedFiles)
        return Refuse("more than " + std::to_string(kMaxIncludedFiles) + " files are included");
    return nullptr;
}

ShaderIncluder::IncludeResult* ShaderIncluder::Open(const std::filesystem::path& path)
{
    std::string text;
    std::string error;
    if (!Platform::ReadRegularFile(path, text, error))
        return nullptr;
    const std::string name = std::filesystem::absolute(path).string();
    if (!CheckBracketNesting(text, name, error))
        return Refuse(error);
    auto* content = new std::string(std::move(text));
    return new IncludeResult(name, content->data(), content->size(), content);
}

ShaderIncluder::IncludeResult* ShaderIncluder::Refuse(const std::string& message)
{
    // The compiler reports an include without a name as failed, quoting its text.
    auto* content = new std::string(message);
    return new IncludeResult("", content->data(), content->size(), content);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
