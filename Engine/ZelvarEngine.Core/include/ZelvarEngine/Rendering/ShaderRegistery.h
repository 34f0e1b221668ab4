// Compiles shader sources into programs and keeps them by UUID.
#pragma once

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/Shader.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ZelvarEngine::Rendering
{
class ShaderRegistery
{
public:
    // Compiles in-memory source described by `properties`; the caller owns the result.
    // Null with `error` set on failure.
    virtual ShaderProgram* CreateProgram(const char* source, size_t sourceSize,
                                         const ShaderCompileProperties& properties, std::string& error) = 0;
    // Compiles a shader file with its ".json" metadata and registers it under the metadata's UUID.
    // Empty with `error` set on a compile failure; throws on missing or malformed metadata.
    virtual std::shared_ptr<ShaderProgram> CompileProgram(const std::wstring& path, std::string& error) = 0;
    virtual void Refresh() = 0;
    virtual std::shared_ptr<ShaderProgram> GetProgram(Guid uuid) = 0;
    // While a compile waits for the compiler, which runs as a process of its own, `whileWaiting`
    // is called every few milliseconds on the compiling thread, so that a window can go on
    // handling its events. A compile asked for from inside `whileWaiting` fails with an error.
    virtual void SetCompileWaitHook(std::function<void()> whileWaiting) = 0;

    virtual ~ShaderRegistery() = default;
};
}  // namespace ZelvarEngine::Rendering
