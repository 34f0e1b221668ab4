/*
 * Gives the editor tests real files to work on and a way to ask what was logged. Each TestProject
 * owns a folder of its own under the system's temporary directory and deletes it in its
 * destructor. LogRecorder stores nothing itself: it clears the engine's shared log once and reads
 * that log anew at each query, so a later recorder also wipes what an earlier one would have seen.
 * The free functions turn paths fixed at build time into the folders tests need.
 */
#include "TestProject.h"

#include "ValidationSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace ZelvarEditor::Core::Testing
{
namespace
{
// Tests that load the renderer run it with the Khronos validation layer; its errors reach the log.
const bool kValidationRequested = ZelvarTestSupport::RequestValidation();
}  // namespace

TestProject::TestProject(bool copySample)
{
    std::random_device random;
    // The random number keeps projects apart when several exist at once or tests run in parallel.
    m_root = std::filesystem::temp_directory_path() / ("zelvar-editor-core-" + std::to_string(random()));
    std::filesystem::create_directories(m_root / "Assets");
    if (copySample)
    {
        // Without the recursive option, the contents of subfolders would be left out.
        std::filesystem::copy(SampleProjectSource() / "Assets", m_root / "Assets",
                              std::filesystem::copy_options::recursive);
    }
}

TestProject::~TestProject()
{
    std::error_code error;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::filesystem::remove_all(m_root, error);
}

std::filesystem::path TestProject::Write(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string TestProject::Read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that is missing or empty gives an empty string.
    text << file.rdbuf();
    return text.str();
}

LogRecorder::LogRecorder()
{
    ZelvarEngine::Logger::ClearLogs();
}

std::vector<std::string> LogRecorder::Messages(int32_t level) const
{
    std::vector<std::string> messages;
    for (const auto& entry : ZelvarEngine::Logger::GetEntries())
    {
        if (entry.level == level)
        {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

std::vector<std::string> LogRecorder::Errors() const
{
    return Messages(ZelvarEngine::LogLevelError);
}

std::vector<std::string> LogRecorder::Warnings() const
{
    return Messages(ZelvarEngine::LogLevelWarning);
}

namespace
{
// All parts must occur in the same message, in any order; parts spread over two messages do not
// count. With no parts, any message matches.
bool AnyHasAll(const std::vector<std::string>& messages, const std::vector<std::string>& parts)
{
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message)
                       {
                           return std::all_of(parts.begin(), parts.end(),
                                              [&](const std::string& part)
                                              { return message.find(part) != std::string::npos; });
                       });
}
}  // namespace

bool LogRecorder::HasError(const std::vector<std::string>& parts) const
{
    return AnyHasAll(Errors(), parts);
}

bool LogRecorder::HasWarning(const std::vector<std::string>& parts) const
{
    return AnyHasAll(Warnings(), parts);
}

std::string LogRecorder::Dump() const
{
    std::string text;
    for (const auto& entry : ZelvarEngine::Logger::GetEntries())
    {
        text += "[" + std::to_string(entry.level) + "] " + entry.message + "\n";
    }
    return text;
}

std::filesystem::path SampleProjectSource()
{
    return ZELVAR_SAMPLE_PROJECT_DIR;
}

std::filesystem::path OutputDirectory()
{
    return ZELVAR_OUTPUT_DIR;
}

bool RendererLibraryBuilt()
{
    // Lets a test find out whether the renderer can be loaded before relying on it.
    return std::filesystem::exists(OutputDirectory() / "libZelvarEngine.Rendering.Vulkan.so");
}

std::filesystem::path EditorShaderFolder()
{
    return OutputDirectory() / "Assets" / "Editor" / "Shaders";
}
}  // namespace ZelvarEditor::Core::Testing
