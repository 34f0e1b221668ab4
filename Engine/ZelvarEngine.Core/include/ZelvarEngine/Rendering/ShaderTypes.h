// Numberings and records shared by the shader registry, programs and materials.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering
{
// Scoped, so the enumerators never hide other engine names (ZelvarEngine::Vertex, the
// renderer's Rasterization namespace).
enum class ProgramType : int32_t
{
    Rasterization = 0,
    RayTracing = 1,
    Compute = 2,
};

enum class ShaderStage : int32_t
{
    Vertex = 0,
    Pixel = 1,
    Geometry = 2,
};

// What a material may edit: push-constant values and texture bindings.
struct UniformProperty
{
    std::string name;
    int32_t index = 0;
    int32_t size = 0;
};

struct ResourceProperty
{
    std::string name;
    int32_t index = 0;  // position of the binding record in the program's bindings
};

struct ProgramPropertyList
{
    std::vector<UniformProperty> uniforms;
    std::vector<ResourceProperty> resources;
};
}  // namespace ZelvarEngine::Rendering

namespace ZelvarEngine
{
// Description of a shader compile, as the shader dialogs and metadata hold it.
// The entry pointers are not owned; null means "no such stage".
struct ShaderCompileProperties
{
    int32_t programType = static_cast<int32_t>(Rendering::ProgramType::Rasterization);  // a ProgramType
    std::string shaderModel;
    const char* mainEntry = nullptr;      // vertex, ray generation or compute entry
    const char* secondEntry = nullptr;    // pixel entry, or miss entry for ray tracing
    const char* geometryEntry = nullptr;  // geometry entry
    const char* anyHitEntry = nullptr;    // any-hit entry for ray tracing
    const char* closestHitEntry = nullptr;
    std::wstring includeDirectory;
};
}  // namespace ZelvarEngine
