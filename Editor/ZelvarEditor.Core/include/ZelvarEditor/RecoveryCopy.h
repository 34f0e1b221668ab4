// The recovery copy of unsaved work: while the open scene or an edited material has unsaved
// changes, the editor keeps what they are in "ZelvarEditorRecovery.json" beside the project's
// preferences (never in Assets), so that the next start after a crash can offer them back. A
// normal save or quit removes it. Its form: "format", "version", the "project" folder it belongs
// to, "savedAt" (seconds since 1970), "scenePath", the scene as its file would hold it under
// "scene" when the scene had changes, and "materials" (each a "path" and its file "content").
#pragma once

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
struct RecoveredMaterial
{
    std::string path;  // relative to the project: "Assets/Materials/Red.zmat"
    ZelvarEngine::SerializationStream content;
};

struct RecoveryCopy
{
    int64_t savedAt = 0;    // seconds since 1970
    std::string scenePath;  // relative to the project; "" for the default scene
    bool sceneChanged = false;
    ZelvarEngine::SerializationStream scene;  // when sceneChanged
    std::vector<RecoveredMaterial> materials;
};

enum class RecoveryRead
{
    None,     // no copy: the last session ended normally
    Read,     // a copy this project can restore
    Refused,  // a copy that is unreadable, of a newer editor, another project's, or names
              // files outside the project's Assets folder; `error` says which
};

std::filesystem::path RecoveryFilePath(const std::filesystem::path& projectPath);
// Writes `copy` atomically; false with the reason in `error`.
bool WriteRecoveryCopy(const std::filesystem::path& projectPath, const RecoveryCopy& copy,
                       std::string& error);
RecoveryRead ReadRecoveryCopy(const std::filesystem::path& projectPath, RecoveryCopy& copy,
                              std::string& error);
void RemoveRecoveryCopy(const std::filesystem::path& projectPath);
// Moves a refused copy aside to "ZelvarEditorRecovery.refused.json" (replacing an older one), so
// that it is refused once and stays for whoever wants to look at it.
void SetRefusedRecoveryCopyAside(const std::filesystem::path& projectPath);
}  // namespace ZelvarEditor::Core
