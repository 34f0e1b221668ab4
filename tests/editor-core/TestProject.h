// Test helpers: a throw-away project folder on disk and a record of what was logged.
#pragma once

#include <ZelvarEngine/Logging/Logger.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ZelvarEditor::Core::Testing
{
// A fresh folder with an "Assets" folder, removed again when the object goes.
class TestProject
{
public:
    // With `copySample`, the Assets folder holds a copy of the sample project's assets.
    explicit TestProject(bool copySample = false);
    ~TestProject();
    TestProject(const TestProject&) = delete;
    TestProject& operator=(const TestProject&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Assets() const { return m_root / "Assets"; }
    // Writes `text` to `relative` (inside the project), creating folders as needed.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;
    static std::string Read(const std::filesystem::path& path);

private:
    std::filesystem::path m_root;
};

// Clears the log on construction; then tells what was logged since.
class LogRecorder
{
public:
    LogRecorder();
    std::vector<std::string> Errors() const;
    std::vector<std::string> Warnings() const;
    // True when some error message contains every one of `parts`.
    bool HasError(const std::vector<std::string>& parts) const;
    bool HasWarning(const std::vector<std::string>& parts) const;
    std::string Dump() const;

private:
    std::vector<std::string> Messages(int32_t level) const;
};

// The folder of the sample project in the source tree.
std::filesystem::path SampleProjectSource();
// The folder the build puts programs and the renderer library into.
std::filesystem::path OutputDirectory();
bool RendererLibraryBuilt();
// The editor's own shaders in that folder, the preview shader among them.
std::filesystem::path EditorShaderFolder();
}  // namespace ZelvarEditor::Core::Testing
