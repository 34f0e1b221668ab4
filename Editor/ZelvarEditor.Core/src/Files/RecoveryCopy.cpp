/*
 * Saves unsaved scene and material content to one JSON file in the project folder and reads it
 * back under strict checks. WriteRecoveryCopy and ReadContent must agree on keys and format.
 * Reading is all or nothing: a single bad entry refuses the whole copy, and the caller gets an
 * empty result with a reason. A refused copy can then be renamed, which keeps its content but
 * stops later reads from finding it.
 */
#include <ZelvarEditor/RecoveryCopy.h>

#include "Files/AssetPaths.h"
#include "Files/FileFormats.h"

#include <system_error>

namespace ZelvarEditor::Core
{
namespace
{
// Written into each copy and compared exactly on reading, so changing this text makes existing
// copies unreadable.
const std::string kFormat = "Zelvar editor recovery";

// Gives one spelling for a project folder, so that a copy written through a link or a path with
// ".." still matches when the project is opened directly.
std::filesystem::path CanonicalProject(const std::filesystem::path& projectPath)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(projectPath, error);
    return error ? projectPath.lexically_normal() : canonical;
}

// Whether `path` names a file with `extension` inside the project's Assets folder.
bool IsAssetPath(const std::filesystem::path& projectPath, const std::string& path,
                 const std::string& extension)
{
    const auto assets = ResolveInside(projectPath, "Assets");
    // Stored paths start at the project folder, so they are joined to it before the check against
    // Assets. "Assets/../Notes.zmat" leaves Assets and gives nothing.
    const auto file = assets ? ResolveInside(*assets, (projectPath / path).string()) : std::nullopt;
    // ResolveInside accepts the root itself, so the Assets folder has to be ruled out separately.
    // `extension` must be given in lower case.
    return file && *file != *assets && LowerExtension(*file) == extension;
}

// Returns false so that a failed check can set its reason and leave in one statement.
bool Refuse(std::string& error, const std::string& reason)
{
    error = reason;
    return false;
}

// Fills `copy` as it goes, so after a refusal it may hold part of the content; ReadRecoveryCopy
// clears it then.
bool ReadContent(const std::filesystem::path& projectPath, const ZelvarEngine::SerializationStream& stream,
                 RecoveryCopy& copy, std::string& error)
{
    std::string format;
    int64_t version = 0;
    std::string project;
    if (!stream.GetString("format", format) || format != kFormat)
    {
        return Refuse(error, "it is not a recovery copy of this editor");
    }
    // With kRecoveryVersion at 1, versions 0 and 2 are both refused.
    if (!stream.GetInt("version", version) || version < 1 || version > kRecoveryVersion)
    {
        return Refuse(error, "its version is not one this editor reads (" + std::to_string(kRecoveryVersion) +
                                 " or older)");
    }
    if (!stream.GetString("project", project) || project != CanonicalProject(projectPath).string())
    {
        return Refuse(error, "it belongs to another project (" + project + ")");
    }
    if (!stream.GetInt("savedAt", copy.savedAt) || !stream.GetString("scenePath", copy.scenePath))
    {
        return Refuse(error, "\"savedAt\" or \"scenePath\" is missing");
    }
    // An empty scene path is accepted and skips the check; any other must name a scene file in
    // Assets.
    if (!copy.scenePath.empty() && !IsAssetPath(projectPath, copy.scenePath, ".zscene"))
    {
        return Refuse(error,
                      "the scene " + copy.scenePath + " is not a scene file inside the project's Assets");
    }
    // The presence of "scene" is itself the flag: WriteRecoveryCopy adds the key only for a
    // changed scene.
    copy.sceneChanged = stream.HasObject("scene");
    copy.scene = stream.Object("scene");
    const auto materials = stream.GetJson().find("materials");
    // The raw list and the converted one must have the same length, so an entry that Array leaves
    // out refuses the copy instead of being lost silently.
    if (materials == stream.GetJson().end() || !materials->value().is_array() ||
        materials->value().as_array().size() != stream.Array("materials").size())
    {
        return Refuse(error, "\"materials\" is not a list of materials");
    }
    for (const ZelvarEngine::SerializationStream& entry : stream.Array("materials"))
    {
        RecoveredMaterial material;
        if (!entry.GetString("path", material.path) || !entry.HasObject("content"))
        {
            return Refuse(error, "a material has no \"path\" or \"content\"");
        }
        // Checked before the material is added, so a copy that names a file outside Assets is
        // never returned for restoring.
        if (!IsAssetPath(projectPath, material.path, ".zmat"))
        {
            return Refuse(error, "the material " + material.path +
                                     " is not a material file inside the project's Assets");
        }
        material.content = entry.Object("content");
        copy.materials.push_back(std::move(material));
    }
    return true;
}
}  // namespace

std::filesystem::path RecoveryFilePath(const std::filesystem::path& projectPath)
{
    return projectPath / "ZelvarEditorRecovery.json";
}

bool WriteRecoveryCopy(const std::filesystem::path& projectPath, const RecoveryCopy& copy, std::string& error)
{
    ZelvarEngine::SerializationStream stream;
    stream.SetString("format", kFormat);
    stream.SetInt("version", kRecoveryVersion);
    // Must be built by the same function that ReadContent compares with.
    stream.SetString("project", CanonicalProject(projectPath).string());
    stream.SetInt("savedAt", copy.savedAt);
    stream.SetString("scenePath", copy.scenePath);
    if (copy.sceneChanged)
    {
        stream.SetObject("scene", copy.scene);
    }
    std::vector<ZelvarEngine::SerializationStream> materials;
    for (const RecoveredMaterial& material : copy.materials)
    {
        ZelvarEngine::SerializationStream entry;
        entry.SetString("path", material.path);
        entry.SetObject("content", material.content);
        materials.push_back(std::move(entry));
    }
    // Set even when there are no materials, because ReadContent refuses a copy without this list.
    stream.SetArray("materials", materials);
    return stream.SaveToFile(RecoveryFilePath(projectPath), &error);
}

// None means there is no file, and leaves `copy` and `error` untouched. Refused sets `error` and
// empties `copy`; only Read leaves content to use.
RecoveryRead ReadRecoveryCopy(const std::filesystem::path& projectPath, RecoveryCopy& copy,
                              std::string& error)
{
    const std::filesystem::path file = RecoveryFilePath(projectPath);
    std::error_code existsError;
    // Querying the link itself makes a dangling link count as present, so it goes on to the load
    // instead of being reported as None.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, existsError)))
    {
        return RecoveryRead::None;
    }
    ZelvarEngine::SerializationStream stream;
    std::string reason;
    // Materials are appended while reading, so entries from an earlier use of `copy` must go
    // first.
    copy = {};
    if (!stream.LoadFromFile(file, &reason) || !ReadContent(projectPath, stream, copy, reason))
    {
        error = "The recovery copy " + file.string() + " cannot be restored: " + reason + ".";
        copy = {};
        return RecoveryRead::Refused;
    }
    return RecoveryRead::Read;
}

// Does nothing when there is no copy, and a failed removal is not reported to the caller.
void RemoveRecoveryCopy(const std::filesystem::path& projectPath)
{
    std::error_code error;
    std::filesystem::remove(RecoveryFilePath(projectPath), error);
}

void SetRefusedRecoveryCopyAside(const std::filesystem::path& projectPath)
{
    // Should the rename fail, the copy stays and is refused again at the next start.
    std::error_code error;
    // The new name is not the one RecoveryFilePath gives, so later reads and writes pass it by. An
    // earlier refused copy under that name is replaced.
    std::filesystem::rename(RecoveryFilePath(projectPath), projectPath / "ZelvarEditorRecovery.refused.json",
                            error);
}
}  // namespace ZelvarEditor::Core
