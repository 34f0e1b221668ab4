#include "Shaders/ShaderTemplates.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::ShaderCompileProperties;

// The preview shader and the entry points it names in its metadata.
constexpr const char* kPreviewShaderFile = "preview.hlsl";
constexpr const char* kPreviewVertexEntry = "vs_main";
constexpr const char* kPreviewPixelEntry = "ps_main";

bool IsIdentifierCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// `text` with every whole identifier that `renames` names replaced, all in one pass so that
// swapped names do not rename each other again.
std::string RenameIdentifiers(const std::string& text, const std::map<std::string, std::string>& renames)
{
    std::string renamed;
    renamed.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        if (!IsIdentifierCharacter(text[i]))
        {
            renamed += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsIdentifierCharacter(text[end]))
        {
            ++end;
        }
        const std::string word = text.substr(i, end - i);
        const auto rename = renames.find(word);
        renamed += rename != renames.end() ? rename->second : word;
        i = end;
    }
    return renamed;
}

// The preview shader with its entry points renamed, and a pass-through geometry stage when one
// is asked for.
std::optional<std::string> RasterizationSource(const ShaderCompileProperties& properties,
                                               const std::filesystem::path& editorShaderFolder,
                                               std::string& error)
{
    const std::filesystem::path previewPath = editorShaderFolder / kPreviewShaderFile;
    std::ifstream file(previewPath, std::ios::binary);
    std::ostringstream preview;
    if (!file || !(preview << file.rdbuf()))
    {
        error = "a new rasterization shader starts from the editor's preview shader, but " +
                previewPath.string() + " cannot be read (it ships beside the editor)";
        return std::nullopt;
    }
    const std::string vertexEntry = properties.mainEntry != nullptr ? properties.mainEntry : "vs_main";
    const std::string pixelEntry = properties.secondEntry != nullptr ? properties.secondEntry : "ps_main";
    std::string source = RenameIdentifiers(
        preview.str(), {{kPreviewVertexEntry, vertexEntry}, {kPreviewPixelEntry, pixelEntry}});
    if (properties.geometryEntry != nullptr)
    {
        source += "\n// Passes every triangle on unchanged.\n[maxvertexcount(3)]\nvoid " +
                  std::string(properties.geometryEntry) +
                  R"((triangle VertexOutput input[3], inout TriangleStream<VertexOutput> output)
{
    for (uint i = 0; i < 3; ++i)
    {
        output.Append(input[i]);
    }
}
)";
    }
    return source;
}

std::string RayTracingSource(const ShaderCompileProperties& properties)
{
    std::ostringstream source;
    source << R"(// Ray-tracing library: one section per stage, each compiled with its stage macro.
//   ray generation  traces one camera ray per pixel into the output image;
//   miss            rays that leave the scene see black;
//   closest hit     a hit surface shows the material's "color".
#version 460
#extension GL_EXT_ray_tracing : require

struct SurfacePayload
{
    vec3 color;
};

// The material's values, one record per material.
layout(shaderRecordEXT, std430) buffer ShaderRecord
{
    vec4 color;
}
record;

)";
    if (properties.mainEntry != nullptr)
    {
        source << R"(#if defined(ZELVAR_RAYGEN)
layout(set = 1, binding = 1) uniform CameraData
{
    layout(row_major) mat4 projection;
    layout(row_major) mat4 inverseViewProjection;
    layout(row_major) mat4 view;
    vec3 cameraPosition;
}
_CameraData;
layout(set = 1, binding = 4) uniform accelerationStructureEXT _RTScene;
layout(set = 1, binding = 5, rgba32f) uniform writeonly image2D _OutputTexture;

layout(location = 0) rayPayloadEXT SurfacePayload payload;

void main()
{
    const vec2 ndc = (vec2(gl_LaunchIDEXT.xy) + 0.5) / vec2(gl_LaunchSizeEXT.xy) * 2.0 - 1.0;
    const vec4 target = _CameraData.inverseViewProjection * vec4(ndc, 1.0, 1.0);
    const vec3 direction = normalize(target.xyz / target.w - _CameraData.cameraPosition);
    payload.color = vec3(0.0);
    traceRayEXT(_RTScene, gl_RayFlagsOpaqueEXT, 0xFF, 0, 1, 0, _CameraData.cameraPosition, 0.001, direction,
                10000.0, 0);
    imageStore(_OutputTexture, ivec2(gl_LaunchIDEXT.xy), vec4(payload.color, 1.0));
}
#endif

)";
    }
    if (properties.secondEntry != nullptr)
    {
        source << R"(#if defined(ZELVAR_MISS)
layout(location = 0) rayPayloadInEXT SurfacePayload payload;

void main()
{
    payload.color = vec3(0.0);
}
#endif

)";
    }
    if (properties.closestHitEntry != nullptr)
    {
        source << R"(#if defined(ZELVAR_CLOSEST_HIT)
layout(location = 0) rayPayloadInEXT SurfacePayload payload;

void main()
{
    payload.color = record.color.rgb;
}
#endif

)";
    }
    if (properties.anyHitEntry != nullptr)
    {
        source << R"(#if defined(ZELVAR_ANY_HIT)
void main()
{
}
#endif
)";
    }
    return source.str();
}

std::string ComputeSource(const ShaderCompileProperties& properties)
{
    const std::string entry = properties.mainEntry != nullptr ? properties.mainEntry : "cs_main";
    return "// Compute kernel: one thread per element.\n[numthreads(64, 1, 1)]\nvoid " + entry +
           "(uint3 id : SV_DispatchThreadID)\n{\n}\n";
}
}  // namespace

const char* ShaderExtensionFor(int32_t programType)
{
    return static_cast<ZelvarEngine::Rendering::ProgramType>(programType) ==
                   ZelvarEngine::Rendering::ProgramType::RayTracing
               ? ".glsl"
               : ".hlsl";
}

std::optional<std::string> MakeShaderSource(const ShaderCompileProperties& properties,
                                            const std::filesystem::path& editorShaderFolder,
                                            std::string& error)
{
    switch (static_cast<ZelvarEngine::Rendering::ProgramType>(properties.programType))
    {
        case ZelvarEngine::Rendering::ProgramType::RayTracing:
            return RayTracingSource(properties);
        case ZelvarEngine::Rendering::ProgramType::Compute:
            return ComputeSource(properties);
        default:
            return RasterizationSource(properties, editorShaderFolder, error);
    }
}
}  // namespace ZelvarEditor::Core
