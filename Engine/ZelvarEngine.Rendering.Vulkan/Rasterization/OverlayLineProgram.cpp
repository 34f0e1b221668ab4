/*
 * Compiles one embedded GLSL source twice, as vertex and as pixel stage, and joins the two into a
 * program. The vertex stage scales each position's offset from the eye by 0.98, so a point 10
 * units away is drawn at 9.8 on the same ray. The pixel stage fades by the unscaled distance: with
 * a fade distance of 100, alpha is 1 up to 50, 0.5 at 75 and 0 from 100 on.
 */
#include "Rasterization/OverlayLineProgram.h"

#include "Core/Shaders/GlslangCompiler.h"

#include <array>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// Engine matrices are row-major in memory and multiply column vectors.
constexpr std::string_view kSource = R"(#version 460
#if defined(ZELVAR_VERTEX)
layout(push_constant) uniform OverlayCamera
{
    layout(row_major) mat4 viewProjection;
    vec3 eye;
    float fadeDistance;
}
camera;
// Lines are drawn this share of their distance from the eye: a line lying on a surface shows on
// it instead of flickering through it, and stays where it is on the screen.
const float kPull = 0.98;
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 0) out vec4 lineColor;
layout(location = 1) out vec3 fromEye;
layout(location = 2) flat out float fadeDistance;
void main()
{
    fromEye = position - camera.eye;
    gl_Position = camera.viewProjection * vec4(camera.eye + fromEye * kPull, 1.0);
    lineColor = color;
    fadeDistance = camera.fadeDistance;
}
#elif defined(ZELVAR_PIXEL)
layout(location = 0) in vec4 lineColor;
layout(location = 1) in vec3 fromEye;
layout(location = 2) flat in float fadeDistance;
layout(location = 0) out vec4 outColor;
void main()
{
    // Fading lines go from opaque at half the distance to nothing at the whole.
    float alpha = fadeDistance > 0.0 ? 1.0 - smoothstep(0.5 * fadeDistance, fadeDistance, length(fromEye)) : 1.0;
    outColor = vec4(lineColor.rgb, alpha);
}
#endif
)";
constexpr const char* kSourceName = "overlay lines";

// Returns null when the compiler gives no code, leaving its message in `error` for the caller.
std::shared_ptr<SPIRVShader> CompileStage(const GlslangCompiler& compiler, VkDevice device, ShaderStage stage,
                                          const wchar_t* profile, std::string& error)
{
    const std::array<std::wstring, 6> arguments{L"-E",   L"main",   L"-T",
                                                profile, L"-spirv", L"-fspv-target-env=vulkan1.3"};
    const std::vector<uint32_t> code =
        compiler.Compile(kSource, kSourceName, arguments, ShaderLanguage::Glsl, {}, error);
    if (code.empty())
    {
        return nullptr;
    }
    // The compiler returns 32-bit words while the shader takes a size in bytes, so 300 words are
    // passed as 1200.
    return std::make_shared<SPIRVShader>(code.data(), code.size() * sizeof(uint32_t), stage, device, "main");
}
}  // namespace

std::shared_ptr<SPIRVRasterizationProgram> CompileOverlayLineProgram(VkDevice device, std::string& error)
{
    const GlslangCompiler compiler;
    std::shared_ptr<SPIRVShader> vertex =
        CompileStage(compiler, device, ShaderStage::Vertex, L"vs_6_6", error);
    // The pixel stage is compiled only after the vertex stage succeeded. The first failure's
    // message is thus kept, and one null check on `pixel` covers both stages.
    std::shared_ptr<SPIRVShader> pixel =
        vertex ? CompileStage(compiler, device, ShaderStage::Pixel, L"ps_6_6", error) : nullptr;
    if (!pixel)
    {
        return nullptr;
    }
    auto program = std::make_shared<SPIRVRasterizationProgram>(
        std::vector<std::shared_ptr<SPIRVShader>>{std::move(vertex), std::move(pixel)}, device);
    // Compiled stages can still fail reflection, from which the pipeline layout is built, so such
    // a program is dropped. On success this assignment leaves `error` empty.
    error = program->GetReflectionError();
    return error.empty() ? program : nullptr;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
