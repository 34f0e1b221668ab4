#include "ProjectLocation.h"

#include <cstdlib>
#include <system_error>

namespace ZelvarEditor::Core
{
namespace
{
std::filesystem::path Normalised(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    if (error)
    {
        result = std::filesystem::absolute(path).lexically_normal();
    }
    // "/a/b/" names the same folder as "/a/b"; callers append "/Assets" themselves.
    if (!result.has_filename() && result.has_relative_path())
    {
        result = result.parent_path();
    }
    return result;
}
}  // namespace

std::filesystem::path ChooseProjectPath(const std::string& requested, const std::string& applicationDirectory)
{
    if (!requested.empty())
    {
        return Normalised(requested);
    }
    if (const char* fromEnvironment = std::getenv("ZELVAR_PROJECT");
        fromEnvironment != nullptr && *fromEnvironment != '\0')
    {
        return Normalised(fromEnvironment);
    }
    std::error_code error;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(error);
    // The program's own folder has an "Assets" folder too (its built-in shaders); it is no project.
    if (!error && std::filesystem::is_directory(workingDirectory / "Assets", error) &&
        Normalised(workingDirectory) != Normalised(applicationDirectory))
    {
        return Normalised(workingDirectory);
    }
    return Normalised(std::filesystem::path(applicationDirectory) / "SampleProject");
}
}  // namespace ZelvarEditor::Core
