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
// A source that compiles as is: for rasterization the editor's preview shader (read from
// `editorShaderFolder`) with its entry points renamed, a ray-tracing library in stage sections,
// or an empty compute kernel. Empty with `error` set when the preview shader cannot be read.
std::optional<std::string> MakeShaderSource(const ZelvarEngine::ShaderCompileProperties& properties,
                                            const std::filesystem::path& editorShaderFolder,
                                            std::string& error);
}  // namespace ZelvarEditor::Core
