#include "Shaders/ShaderTemplates.h"

#include <sstream>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::ShaderCompileProperties;

std::string RasterizationSource(const ShaderCompileProperties& properties)
{
    const std::string vertexEntry = properties.mainEntry != nullptr ? properties.mainEntry : "vs_main";
    const std::string pixelEntry = properties.secondEntry != nullptr ? properties.secondEntry : "ps_main";
    std::ostringstream source;
    source << R"(// Lit surface: a colour with ambient, diffuse and specular terms from the scene's lights.
struct CameraData
{
    row_major float4x4 projection;
    row_major float4x4 inverseViewProjection;
    row_major float4x4 view;
    float3 position;
};

struct DirectionalLight
{
    float4 color;
    float3 direction;
    float intensity;
};

struct PointLight
{
    float4 color;
    float3 position;
    float intensity;
    float attenuationC0;
    float attenuationC1;
    float attenuationC2;
    float radius;
};

struct LightData
{
    DirectionalLight directionalLights[10];
    PointLight pointLights[10];
    uint directionalLightCount;
    uint pointLightCount;
};

struct ObjectTransformData
{
    row_major float4x4 model;
    row_major float4x4 rotation;
};

// Values a material edits.
struct MaterialValues
{
    float4 color;
    float ambient;
    float diffuse;
    float specular;
};

[[vk::binding(0, 0)]] ConstantBuffer<CameraData> _CameraData;
[[vk::binding(1, 0)]] ConstantBuffer<LightData> _LightData;
[[vk::binding(0, 1)]] ConstantBuffer<ObjectTransformData> _ObjectTransformData;
[[vk::push_constant]] ConstantBuffer<MaterialValues> material;

struct VertexInput
{
    [[vk::location(0)]] float3 position : POSITION;
    [[vk::location(1)]] float2 uv : TEXCOORD0;
    [[vk::location(2)]] float3 normal : NORMAL;
};

struct PixelInput
{
    float4 position : SV_Position;
    [[vk::location(0)]] float3 worldPosition : POSITION;
    [[vk::location(1)]] float3 normal : NORMAL;
};

)";
    source << "PixelInput " << vertexEntry << R"((VertexInput input)
{
    PixelInput output;
    const float4 world = mul(_ObjectTransformData.model, float4(input.position, 1.0));
    output.position = mul(_CameraData.projection, mul(_CameraData.view, world));
    output.worldPosition = world.xyz;
    output.normal = mul(_ObjectTransformData.rotation, float4(input.normal, 0.0)).xyz;
    return output;
}

)";
    if (properties.geometryEntry != nullptr)
    {
        source << "[maxvertexcount(3)]\nvoid " << properties.geometryEntry
               << R"((triangle PixelInput input[3], inout TriangleStream<PixelInput> output)
{
    for (int i = 0; i < 3; ++i)
    {
        output.Append(input[i]);
    }
}

)";
    }
    source << "float4 " << pixelEntry << R"((PixelInput input) : SV_Target
{
    const float3 normal = normalize(input.normal);
    const float3 toCamera = normalize(_CameraData.position - input.worldPosition);
    float3 light = material.color.rgb * material.ambient;
    for (uint i = 0; i < _LightData.directionalLightCount; ++i)
    {
        const DirectionalLight directional = _LightData.directionalLights[i];
        const float3 toLight = normalize(-directional.direction);
        const float diffuse = max(dot(normal, toLight), 0.0) * material.diffuse;
        const float specular = pow(max(dot(reflect(-toLight, normal), toCamera), 0.0), 32.0) * material.specular;
        light += (material.color.rgb * diffuse + specular) * directional.color.rgb * directional.intensity;
    }
    return float4(light, material.color.a);
}
)";
    return source.str();
}

std::string RayTracingSource(const ShaderCompileProperties& properties)
{
    std::ostringstream source;
    source << R"(// Ray-tracing library: one section per stage, each compiled with its stage macro.
#version 460
#extension GL_EXT_ray_tracing : require

)";
    if (properties.mainEntry != nullptr)
    {
        source << R"(#ifdef ZELVAR_RAYGEN
layout(location = 0) rayPayloadEXT vec3 payload;

void main()
{
    payload = vec3(0.0);
}
#endif

)";
    }
    if (properties.secondEntry != nullptr)
    {
        source << R"(#ifdef ZELVAR_MISS
layout(location = 0) rayPayloadInEXT vec3 payload;

void main()
{
    payload = vec3(0.0);
}
#endif

)";
    }
    if (properties.closestHitEntry != nullptr)
    {
        source << R"(#ifdef ZELVAR_CLOSEST_HIT
layout(location = 0) rayPayloadInEXT vec3 payload;

void main()
{
    payload = vec3(1.0);
}
#endif

)";
    }
    if (properties.anyHitEntry != nullptr)
    {
        source << R"(#ifdef ZELVAR_ANY_HIT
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
    return programType == ZelvarEngine::Rendering::RayTracing ? ".glsl" : ".hlsl";
}

std::string MakeShaderSource(const ShaderCompileProperties& properties)
{
    switch (properties.programType)
    {
        case ZelvarEngine::Rendering::RayTracing:
            return RayTracingSource(properties);
        case ZelvarEngine::Rendering::Compute:
            return ComputeSource(properties);
        default:
            return RasterizationSource(properties);
    }
}
}  // namespace ZelvarEditor::Core
