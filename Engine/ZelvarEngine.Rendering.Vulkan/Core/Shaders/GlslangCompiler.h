// Compiles one source buffer to validated SPIR-V with glslang and SPIRV-Tools.
//
// A compile is described by a DirectX-compiler style argument list, the one description the
// shader registry keeps: "-E" entry, "-T" target profile (vs_, ps_, gs_, cs_ or lib_ followed by
// the shader model), "-I" include directory, "-D" macros, "-spirv",
// "-fspv-target-env=vulkan1.3", "-O3" (SPIRV-Tools performance passes) and
// "-fvk-use-dx-layout" (HLSL block offsets). This file is the only place that turns it into
// glslang calls.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
enum class ShaderLanguage
{
    Hlsl,
    Glsl,
};

// One stage of a ray-tracing library: its source section is selected by the stage macro
// (ZELVAR_RAYGEN, ZELVAR_MISS, ...) and its `main` is exported as `name`.
struct LibraryEntry
{
    VkShaderStageFlagBits stage = VK_SHADER_STAGE_RAYGEN_BIT_KHR;
    std::string name;
};

class GlslangCompiler
{
public:
    GlslangCompiler();
    ~GlslangCompiler();

    GlslangCompiler(const GlslangCompiler&) = delete;
    GlslangCompiler& operator=(const GlslangCompiler&) = delete;

    // Compiles `source` as `arguments` describe. A "lib_" target compiles one module per entry of
    // `libraryEntries` and links them into one module. Returns the SPIR-V words, or nothing with
    // `error` set to the compiler's diagnostics (warnings included) verbatim; diagnostics name the
    // source `sourceName`.
    std::vector<uint32_t> Compile(std::string_view source, const std::string& sourceName,
                                  std::span<const std::wstring> arguments, ShaderLanguage language,
                                  std::span<const LibraryEntry> libraryEntries, std::string& error) const;
};

// The front end a shader file is written for: ".glsl" files are GLSL, every other file HLSL.
ShaderLanguage LanguageOfFile(const std::wstring& path);
}  // namespace ZelvarEngine::Rendering::Vulkan
