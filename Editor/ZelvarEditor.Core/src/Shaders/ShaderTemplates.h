// Starting sources for new shaders, with one function per stage the author asked for.
#pragma once

#include <ZelvarEngine/Rendering/ShaderTypes.h>

#include <string>

namespace ZelvarEditor::Core
{
// The file extension a new shader of this type gets: ".glsl" for ray tracing, ".hlsl" otherwise.
const char* ShaderExtensionFor(int32_t programType);
// A source that compiles as is: a lit rasterization shader, a ray-tracing library in stage
// sections, or an empty compute kernel.
std::string MakeShaderSource(const ZelvarEngine::ShaderCompileProperties& properties);
}  // namespace ZelvarEditor::Core
