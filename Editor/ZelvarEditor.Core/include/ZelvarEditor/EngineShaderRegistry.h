// The editor's list of shaders: one entry per shader file with metadata, compiled through
// the renderer's shader registry, and the conversion between shader metadata and
// ShaderCompileProperties.
#pragma once

#include <ZelvarEditor/CallbackList.h>

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/ShaderRegistery.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
class FileChangeTracker;

struct ShaderEntry
{
    ZelvarEngine::Guid uuid;
    std::string name;   // the file name without its folder, e.g. "lit.hlsl"
    std::string error;  // compile or metadata error; empty when the program compiled
    // Owned by the registry and valid as long as the registry; null when compilation failed.
    ZelvarEngine::Rendering::ShaderProgram* program = nullptr;
    std::filesystem::path path;
};

class EngineShaderRegistry
{
public:
    // `projectPath` holds the "Assets" folder; new shaders go to its "Assets/Shaders".
    // `compiler` may be null (no renderer): entries are then listed with an error text.
    // `editorShaderFolder` holds the editor's preview shader, which new rasterization shaders start from.
    EngineShaderRegistry(std::filesystem::path projectPath,
                         std::shared_ptr<ZelvarEngine::Rendering::ShaderRegistery> compiler,
                         std::filesystem::path editorShaderFolder);
    ~EngineShaderRegistry();
    EngineShaderRegistry(const EngineShaderRegistry&) = delete;
    EngineShaderRegistry& operator=(const EngineShaderRegistry&) = delete;

    // Compiles every shader with metadata under each folder (recursively), in path order.
    // Errors are logged and kept in the entries.
    void CompileShadersIn(const std::vector<std::filesystem::path>& folders);
    // Compiles the shader at `path` again from its saved metadata and updates its entry.
    // Programs handed out before stay valid.
    bool RecompileShader(const std::filesystem::path& path);
    // Recompiles the shaders whose source or metadata changed on disk since they were compiled;
    // returns the UUIDs of those that now have a new program. Files written less than `settle`
    // ago are left for a later call, and `unsettled` (when given) is then set.
    std::vector<ZelvarEngine::Guid> RecompileChangedShaders(std::chrono::milliseconds settle = {},
                                                            bool* unsettled = nullptr);
    // Called after every compile of a shader, successful or not, with its updated entry.
    uint64_t RegisterShaderCompiledCallback(std::function<void(const ShaderEntry& entry)> callback);
    void UnregisterShaderCompiledCallback(uint64_t id);

    std::vector<ShaderEntry> GetAllShaderEntries() const;
    std::optional<ShaderEntry> GetShaderEntry(const ZelvarEngine::Guid& uuid) const;
    // The registry-owned program of the shader, null when unknown or not compiled.
    ZelvarEngine::Rendering::ShaderProgram* GetProgram(const ZelvarEngine::Guid& uuid) const;
    // The same program as a shared reference, for objects that keep it (materials).
    std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> GetSharedProgram(
        const ZelvarEngine::Guid& uuid) const;

    // Fills `properties` from a metadata "data" stream. The entry pointers point into `data`
    // and stay valid while `data` is unchanged; absent entries are null.
    static void FillProperties(ZelvarEngine::ShaderCompileProperties& properties,
                               const ZelvarEngine::SerializationStream& data);
    // Writes `properties` into a metadata "data" stream; null entries remove their keys, keys
    // this record does not describe are kept. `properties` may point into `data`.
    static void SerializeProperties(const ZelvarEngine::ShaderCompileProperties& properties,
                                    ZelvarEngine::SerializationStream& data);

    // Writes "<name>.hlsl" (ray tracing: "<name>.glsl") into `folderInAssets` (absolute, or relative
    // to the Assets folder; "Assets/Shaders" by default) with a starting source for the stages of
    // `properties`, and its metadata with a fresh UUID; then compiles it. Refuses names that are not
    // identifiers, existing files and folders outside Assets, and logs why it wrote nothing.
    bool CreateShader(const ZelvarEngine::ShaderCompileProperties& properties, const std::string& name,
                      const std::string& folderInAssets = "Shaders");

    // Forgets every entry; programs handed out stay valid.
    void Clear();

private:
    struct Record;
    bool Compile(const std::filesystem::path& path);

    std::filesystem::path m_projectPath;
    std::shared_ptr<ZelvarEngine::Rendering::ShaderRegistery> m_compiler;
    std::filesystem::path m_editorShaderFolder;
    std::vector<std::shared_ptr<Record>> m_records;
    // Programs replaced by recompiles; kept so that pointers handed out stay valid.
    std::vector<std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram>> m_retiredPrograms;
    std::unique_ptr<FileChangeTracker> m_changes;
    CallbackList<const ShaderEntry&> m_compiled;
};
}  // namespace ZelvarEditor::Core
