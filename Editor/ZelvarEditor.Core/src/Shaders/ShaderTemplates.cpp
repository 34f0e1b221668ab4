#include "Shaders/ShaderTemplates.h"

#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::ShaderCompileProperties;

// The editor's starting sources, shipped beside the program: the preview shader with the entry
// points it names in its metadata, and a ray-tracing library with one section per stage.
constexpr const char* kRayTracingLibraryFile = "raytracing.glsl";
constexpr const char* kPreviewShaderFile = "preview.hlsl";
constexpr const char* kPreviewVertexEntry = "vs_main";
constexpr const char* kPreviewPixelEntry = "ps_main";

// The text of a starting source; empty with `error` set when it cannot be read.
std::optional<std::string> ReadEditorShader(const std::filesystem::path& path, const std::string& kind,
                                            const std::string& what, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf()))
    {
        error = "a new " + kind + " shader starts from the editor's " + what + ", but " + path.string() +
                " cannot be read (it ships beside the editor)";
        return std::nullopt;
    }
    return text.str();
}

// Removes the section "#if defined(<macro>)" ... "#endif" and the empty line after it.
void RemoveSection(std::string& source, const std::string& macro)
{
    const size_t begin = source.find("#if defined(" + macro + ")\n");
    if (begin == std::string::npos)
    {
        return;
    }
    const std::string end = "#endif\n";
    size_t stop = source.find(end, begin);
    stop = stop == std::string::npos ? source.size() : stop + end.size();
    if (source.compare(stop, 1, "\n") == 0)
    {
        ++stop;
    }
    source.erase(begin, stop - begin);
}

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
    const std::optional<std::string> preview =
        ReadEditorShader(editorShaderFolder / kPreviewShaderFile, "rasterization", "preview shader", error);
    if (!preview)
    {
        return std::nullopt;
    }
    const std::string vertexEntry = properties.mainEntry != nullptr ? properties.mainEntry : "vs_main";
    const std::string pixelEntry = properties.secondEntry != nullptr ? properties.secondEntry : "ps_main";
    std::string source =
        RenameIdentifiers(*preview, {{kPreviewVertexEntry, vertexEntry}, {kPreviewPixelEntry, pixelEntry}});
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

// The ray-tracing library without the sections of the stages that were not asked for.
std::optional<std::string> RayTracingSource(const ShaderCompileProperties& properties,
                                            const std::filesystem::path& editorShaderFolder,
                                            std::string& error)
{
    std::optional<std::string> source = ReadEditorShader(editorShaderFolder / kRayTracingLibraryFile,
                                                         "ray-tracing", "ray-tracing library", error);
    if (!source)
    {
        return std::nullopt;
    }
    const std::array<std::pair<const char*, const char*>, 4> sections{{
        {"ZELVAR_RAYGEN", properties.mainEntry},
        {"ZELVAR_MISS", properties.secondEntry},
        {"ZELVAR_CLOSEST_HIT", properties.closestHitEntry},
        {"ZELVAR_ANY_HIT", properties.anyHitEntry},
    }};
    for (const auto& [macro, entry] : sections)
    {
        if (entry == nullptr)
        {
            RemoveSection(*source, macro);
        }
    }
    return source;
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
            return RayTracingSource(properties, editorShaderFolder, error);
        case ZelvarEngine::Rendering::ProgramType::Compute:
            return ComputeSource(properties);
        default:
            return RasterizationSource(properties, editorShaderFolder, error);
    }
}
}  // namespace ZelvarEditor::Core
