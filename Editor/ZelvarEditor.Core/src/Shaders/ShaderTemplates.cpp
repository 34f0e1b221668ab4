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
    source << R"(// Lit surface: a colour with ambient, diffuse and specular light from the scene's
// directional lights.
//
// Engine matrices are row-major in memory and multiply column vectors: every matrix is read
// row-major and multiplied as mul(M, v).
#pragma pack_matrix(row_major)

struct CameraData
{
    float4x4 projection;
    float4x4 inverseViewProjection;
    float4x4 view;
    float3 cameraPosition;
};

struct ObjectTransform
{
    float4x4 model;
    float4x4 rotation;
    float4x4 viewModel;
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

[[vk::binding(0, 0)]] ConstantBuffer<CameraData> _CameraData;
[[vk::binding(1, 0)]] ConstantBuffer<LightData> _LightData;
// The entity's element, selected by a dynamic offset.
[[vk::binding(2, 0)]] StructuredBuffer<ObjectTransform> _ObjectTransformData;

// The values a material edits.
struct MaterialData
{
    float4 color;
    float ambient;
    float diffuse;
    float specular;
};
[[vk::push_constant]] ConstantBuffer<MaterialData> material;

struct VertexInput
{
    [[vk::location(0)]] float3 position : POSITION;
    [[vk::location(1)]] float2 uv : TEXCOORD0;
    [[vk::location(2)]] float3 normal : NORMAL;
};

struct VertexOutput
{
    float4 clipPosition : SV_Position;
    [[vk::location(0)]] float3 worldPosition : POSITION;
    [[vk::location(1)]] float3 worldNormal : NORMAL;
};

)";
    source << "VertexOutput " << vertexEntry << R"((VertexInput input)
{
    const ObjectTransform transform = _ObjectTransformData[0];
    VertexOutput output;
    output.clipPosition = mul(_CameraData.projection, mul(transform.viewModel, float4(input.position, 1.0)));
    output.worldPosition = mul(transform.model, float4(input.position, 1.0)).xyz;
    output.worldNormal = mul(transform.rotation, float4(input.normal, 0.0)).xyz;
    return output;
}

)";
    if (properties.geometryEntry != nullptr)
    {
        source << "[maxvertexcount(3)]\nvoid " << properties.geometryEntry
               << R"((triangle VertexOutput input[3], inout TriangleStream<VertexOutput> output)
{
    for (uint i = 0; i < 3; ++i)
    {
        output.Append(input[i]);
    }
}

)";
    }
    source << "float4 " << pixelEntry << R"((VertexOutput input) : SV_Target0
{
    const float3 normal = normalize(input.worldNormal);
    const float3 toEye = normalize(_CameraData.cameraPosition - input.worldPosition);
    float3 color = material.ambient * material.color.rgb;
    for (uint i = 0; i < min(_LightData.directionalLightCount, 10u); ++i)
    {
        const DirectionalLight light = _LightData.directionalLights[i];
        const float3 toLight = normalize(-light.direction);
        const float diffuse = max(dot(normal, toLight), 0.0);
        const float specular = diffuse > 0.0 ? pow(max(dot(normal, normalize(toLight + toEye)), 0.0), 32.0) : 0.0;
        color += light.color.rgb * light.intensity *
                 (material.diffuse * diffuse * material.color.rgb + material.specular * specular);
    }
    return float4(color, material.color.a);
}
)";
    return source.str();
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

std::string MakeShaderSource(const ShaderCompileProperties& properties)
{
    switch (static_cast<ZelvarEngine::Rendering::ProgramType>(properties.programType))
    {
        case ZelvarEngine::Rendering::ProgramType::RayTracing:
            return RayTracingSource(properties);
        case ZelvarEngine::Rendering::ProgramType::Compute:
            return ComputeSource(properties);
        default:
            return RasterizationSource(properties);
    }
}
}  // namespace ZelvarEditor::Core
