// Starting sources for new shaders, with one function per stage the author asked for.
#pragma once

#include <ZelvarEngine/Rendering/ShaderTypes.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ZelvarEditor::Core
{
// The file extension a new shader of this type gets: ".glsl" for ray tracing, ".hlsl" otherwise.
const char* ShaderExtensionFor(int32_t programType);
// A source that compiles as is, from the starting sources in `editorShaderFolder`: for
// rasterization the editor's preview shader with its entry points renamed, for ray tracing the
// editor's ray-tracing library with a section for each stage asked for; an empty compute kernel.
// Empty with `error` set when the starting source cannot be read.
std::optional<std::string> MakeShaderSource(const ZelvarEngine::ShaderCompileProperties& properties,
                                            const std::filesystem::path& editorShaderFolder,
                                            std::string& error);
}  // namespace ZelvarEditor::Core
