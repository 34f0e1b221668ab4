/*
 * Finds shader sources that have a metadata file, compiles them through the renderer and keeps one
 * record per path with the UUID, the last error and the program. Every way in, whether a folder
 * scan, a changed file or a newly created shader, ends in Compile, which updates the record and
 * tells the registered callbacks. Compile also puts the path under watch, and
 * RecompileChangedShaders works from those watched paths. Records are updated by path but looked
 * up by UUID. Replaced programs move to m_retiredPrograms, because raw pointers to them may still
 * be in use.
 */
#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEditor/GuidGenerator.h>

#include "Files/AssetPaths.h"
#include "Files/FileChangeTracker.h"
#include "Files/FileFormats.h"
#include "Shaders/ShaderTemplates.h"

#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Platform/Application.h>
#include <ZelvarEngine/Platform/AtomicFile.h>
#include <ZelvarEngine/Platform/LargeStack.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Logger;

// `program` owns what entry.program points to. Whoever changes one must refresh the other, as
// Compile does at its end.
struct EngineShaderRegistry::Record
{
    ShaderEntry entry;
    std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> program;
};

namespace
{
bool IsShaderSource(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    return extension == ".hlsl" || extension == ".glsl";
}

bool IsIdentifier(const std::string& name)
{
    // "2D" is refused and "_2d" accepted. The cast matters because std::isdigit is undefined for
    // negative values, which a plain char can hold.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())))
    {
        return false;
    }
    // Bytes of multi-byte UTF-8 characters count as letters.
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           const auto byte = static_cast<unsigned char>(c);
                           return byte >= 0x80 || std::isalnum(byte) || c == '_';
                       });
}

// Sources without a metadata file are left out, and a missing folder gives an empty list.
std::vector<std::filesystem::path> ShaderFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
    {
        return files;
    }
    // The error codes keep the file system from throwing. The increment sets `error` afresh, so a
    // failed check on one file does not end the walk, while a failed step does, and the files
    // found so far are still returned.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        if (it->is_regular_file(error) && IsShaderSource(it->path()) &&
            std::filesystem::exists(MetadataPathOf(it->path()), error))
        {
            files.push_back(it->path());
        }
    }
    // Makes the order of compiling independent of the order in which the directory is read. That
    // decides which of two files with the same UUID is compiled first.
    std::sort(files.begin(), files.end());
    return files;
}

// Anything at `path`, a dangling link included.
bool Occupied(const std::filesystem::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself. Checking the path directly would follow a dangling
    // link and report that nothing is there.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
}  // namespace

EngineShaderRegistry::EngineShaderRegistry(std::filesystem::path projectPath,
                                           std::shared_ptr<ZelvarEngine::Rendering::ShaderRegistery> compiler,
                                           std::filesystem::path editorShaderFolder)
    : m_projectPath(std::move(projectPath)),
      m_compiler(std::move(compiler)),
      m_editorShaderFolder(std::move(editorShaderFolder)),
      m_changes(std::make_unique<FileChangeTracker>())
{
    // The compiler may be null. Shaders then still get records, each with an error and no program.
    if (m_compiler != nullptr)
    {
        // The renderer has a copy of the engine core of its own: its compiles reach the wait hook
        // that this side's windows set through this function.
        m_compiler->SetCompileWaitHook([] { ZelvarEngine::Platform::CallWaitHook(); });
    }
}

EngineShaderRegistry::~EngineShaderRegistry() = default;

void EngineShaderRegistry::CompileShadersIn(const std::vector<std::filesystem::path>& folders)
{
    for (const std::filesystem::path& folder : folders)
    {
        for (const std::filesystem::path& file : ShaderFilesIn(folder))
        {
            // The result can be dropped, since a failure stays readable in the record's entry.
            Compile(file);
        }
    }
}

// Also takes a path that has no record yet and adds one. Paths are compared as written, so another
// spelling of the same file would get a second record.
bool EngineShaderRegistry::RecompileShader(const std::filesystem::path& path)
{
    return Compile(path);
}

// Returns the UUIDs of the shaders that compiled. Those that failed are missing from the list but
// still reach the compiled callbacks with their error.
std::vector<ZelvarEngine::Guid> EngineShaderRegistry::RecompileChangedShaders(
    std::chrono::milliseconds settle, bool* unsettled)
{
    std::vector<ZelvarEngine::Guid> recompiled;
    for (const std::filesystem::path& path : m_changes->TakeChanged(settle, unsettled))
    {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
        {
            continue;  // a deleted shader keeps its last program for the materials that use it
        }
        Logger::Log("Recompiling shader " + path.string());
        if (Compile(path))
        {
            // The entry has the UUID just read from the metadata, which may differ from the one
            // before the change. Compile gives the path its record before it can return true, so
            // the search finds one unless a callback has called Clear.
            const auto record =
                std::find_if(m_records.begin(), m_records.end(),
                             [&](const auto& candidate) { return candidate->entry.path == path; });
            recompiled.push_back((*record)->entry.uuid);
        }
    }
    return recompiled;
}

// Reads the metadata, finds or adds the record for the path, picks an error or a new program,
// swaps the program in and reports. Returns true when the entry ends up without an error.
bool EngineShaderRegistry::Compile(const std::filesystem::path& path)
{
    const std::filesystem::path metadataPath = MetadataPathOf(path);
    ZelvarEngine::SerializationStream metadata;
    std::string readError;
    const bool metadataRead = metadata.LoadFromFile(metadataPath, &readError);
    const ZelvarEngine::Guid uuid = metadata.GetGuid("uuid");

    // Searching by path means that a changed UUID in the metadata updates the same record instead
    // of adding another.
    auto existing = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const auto& record) { return record->entry.path == path; });
    // Done before anything can fail, so a broken shader is watched as well and is compiled again
    // once its file changes.
    m_changes->Track(path);
    // This shared pointer keeps the record, and the entry passed to the callbacks, alive even if a
    // callback clears the registry.
    std::shared_ptr<Record> record = existing != m_records.end() ? *existing : std::make_shared<Record>();
    if (existing == m_records.end())
    {
        m_records.push_back(record);
    }
    // Drops the old error and raw pointer. Until the end of this method the entry shows no
    // program, while GetSharedProgram still returns the previous one.
    record->entry = {uuid, path.filename().string(), {}, nullptr, path};
    // A source that fails to compile keeps the previous program, so that materials and new users
    // go on drawing with it; unusable metadata leaves the shader without one.
    bool keepsPreviousProgram = false;
    std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> program;

    if (!metadataRead)
    {
        record->entry.error = "Failed to read shader metadata " + metadataPath.string() + ": " + readError;
    }
    else if (uuid.is_nil())
    {
        record->entry.error = "Shader metadata " + metadataPath.string() + " has no valid \"uuid\".";
    }
    else if (const auto owner = std::find_if(m_records.begin(), m_records.end(),
                                             [&](const auto& other)
                                             { return other != record && other->entry.uuid == uuid; });
             owner != m_records.end())
    {
        // A lookup by UUID returns the first match, so a second shader with the same UUID could
        // not be told apart. It stays without a program.
        record->entry.error = "Shader " + path.string() + " uses the UUID " +
                              GuidGenerator::GUIDToString(uuid) + " of " + (*owner)->entry.path.string() +
                              ".";
    }
    else if (m_compiler == nullptr)
    {
        // The missing renderer is reported once by the application, not once per shader.
        record->entry.error = "No renderer is loaded; the shader was not compiled.";
        // Leaves before the log and the callbacks, so the error can be seen in the entry alone.
        return false;
    }
    else
    {
        std::string compileError;
        try
        {
            program =
                m_compiler->CompileProgram(ZelvarEngine::Platform::CharToString(path.c_str()), compileError);
        }
        catch (const std::exception& exception)
        {
            compileError = "Invalid shader metadata " + metadataPath.string() + ": " + exception.what();
        }
        if (program == nullptr && compileError.empty())
        {
            // An empty error stands for success in the return value, so a missing program must
            // come with some text.
            compileError = "The renderer compiled no program from " + path.string() + ".";
        }
        record->entry.error = program == nullptr ? compileError : std::string();
        keepsPreviousProgram = program == nullptr;
    }
    if (!keepsPreviousProgram)
    {
        // Retired instead of released: callers may still hold the raw pointer from GetProgram or
        // from a copied entry.
        if (record->program != nullptr)
        {
            m_retiredPrograms.push_back(record->program);
        }
        // Null when the metadata was unusable, which takes the program away from lookups by UUID.
        record->program = std::move(program);
    }
    // After a failed compile this is the previous program, so an entry can have a program and an
    // error at once. Test the error, not the pointer, to learn whether the last compile worked.
    record->entry.program = record->program.get();
    if (!record->entry.error.empty())
    {
        Logger::LogError("Shader " + path.string() + ": " + record->entry.error);
    }
    // Runs for failures too, so callbacks have to look at the entry's error.
    m_compiled.Invoke(record->entry);
    return record->entry.error.empty();
}

uint64_t EngineShaderRegistry::RegisterShaderCompiledCallback(
    std::function<void(const ShaderEntry& entry)> callback)
{
    return m_compiled.Add(std::move(callback));
}

void EngineShaderRegistry::UnregisterShaderCompiledCallback(uint64_t id)
{
    m_compiled.Remove(id);
}

std::vector<ShaderEntry> EngineShaderRegistry::GetAllShaderEntries() const
{
    std::vector<ShaderEntry> entries;
    entries.reserve(m_records.size());
    for (const auto& record : m_records)
    {
        entries.push_back(record->entry);
    }
    return entries;
}

std::optional<ShaderEntry> EngineShaderRegistry::GetShaderEntry(const ZelvarEngine::Guid& uuid) const
{
    for (const auto& record : m_records)
    {
        // Records whose metadata gave no UUID hold the nil one. Without the second test, asking
        // for nil would return one of those broken shaders.
        if (record->entry.uuid == uuid && !uuid.is_nil())
        {
            return record->entry;
        }
    }
    return std::nullopt;
}

// The pointer does not own the program. Use GetSharedProgram to share ownership of it.
ZelvarEngine::Rendering::ShaderProgram* EngineShaderRegistry::GetProgram(const ZelvarEngine::Guid& uuid) const
{
    return GetSharedProgram(uuid).get();
}

std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> EngineShaderRegistry::GetSharedProgram(
    const ZelvarEngine::Guid& uuid) const
{
    for (const auto& record : m_records)
    {
        if (record->entry.uuid == uuid && !uuid.is_nil())
        {
            return record->program;
        }
    }
    return nullptr;
}

// Makes every check and builds the source text before it touches the disk, so a refused request
// leaves no folder or file behind.
bool EngineShaderRegistry::CreateShader(const ZelvarEngine::ShaderCompileProperties& properties,
                                        const std::string& name, const std::string& folderInAssets)
{
    if (!IsIdentifier(name))
    {
        Logger::LogError(
            "Cannot create shader \"" + name +
            "\": a shader name starts with a letter or \"_\" and holds only letters, digits and \"_\".");
        return false;
    }
    // The folder as it really is (links resolved), so the new files land inside the project.
    const std::filesystem::path assets = m_projectPath / "Assets";
    const std::optional<std::filesystem::path> folder = ResolveInside(assets, folderInAssets);
    if (!folder)
    {
        Logger::LogError("Cannot create shader \"" + name + "\": the folder " +
                         (assets / folderInAssets).lexically_normal().string() +
                         " leads outside the project's Assets folder.");
        return false;
    }
    const std::filesystem::path path = *folder / (name + ShaderExtensionFor(properties.programType));
    std::error_code error;
    // The metadata path is checked as well, because a leftover metadata file would otherwise be
    // overwritten together with its UUID.
    if (Occupied(path) || Occupied(MetadataPathOf(path)))
    {
        Logger::LogError("Cannot create shader " + path.string() + ": the file exists already.");
        return false;
    }
    std::string sourceError;
    const std::optional<std::string> source = MakeShaderSource(properties, m_editorShaderFolder, sourceError);
    if (!source)
    {
        Logger::LogError("Cannot create shader " + path.string() + ": " + sourceError + ".");
        return false;
    }
    // The error is not looked at here: if the folder could not be made, writing the file below
    // fails and is reported.
    std::filesystem::create_directories(*folder, error);

    ZelvarEngine::SerializationStream data;
    SerializeProperties(properties, data);
    ZelvarEngine::SerializationStream metadata;
    metadata.SetInt("version", kMetadataVersion);
    metadata.SetGuid("uuid", GuidGenerator::GenerateGUID());
    metadata.SetObject("data", data);

    std::string saveError;
    // The source is written first and the metadata only if that worked. If either fails, the
    // source is removed, so no shader without metadata is left behind.
    if (!ZelvarEngine::Platform::WriteFileAtomically(path, *source, saveError) ||
        !metadata.SaveToFile(MetadataPathOf(path), &saveError))
    {
        Logger::LogError("Failed to write shader " + path.string() + ": " + saveError);
        std::filesystem::remove(path, error);
        return false;
    }
    Logger::Log("Created shader " + path.string());
    // Needs both files on disk. Its result does not change the return value: the shader has been
    // created even if it does not compile yet.
    Compile(path);
    return true;
}

// Drops the records but keeps the callbacks, which are not told.
void EngineShaderRegistry::Clear()
{
    // Programs handed out as raw pointers must outlive the entries.
    for (const auto& record : m_records)
    {
        if (record->program != nullptr)
        {
            m_retiredPrograms.push_back(record->program);
        }
    }
    m_records.clear();
}
}  // namespace ZelvarEditor::Core
