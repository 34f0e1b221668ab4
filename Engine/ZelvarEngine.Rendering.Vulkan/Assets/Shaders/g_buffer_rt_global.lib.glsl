// Global ray-tracing library of the hybrid renderer: traces one reflection ray per G-buffer
// pixel whose mask is set and writes the reflected colour to the output image.
//   ray generation  reflects the view ray about the G-buffer normal and traces it;
//   miss            returns the record's "missColor" (the scene's clear colour);
//   closest hit     default surface: the hit triangle lit by the scene's directional lights.
// Each stage is compiled from its ZELVAR_* section; the rest is shared.
#version 460
#extension GL_EXT_ray_tracing : require
#extension GL_EXT_nonuniform_qualifier : require

struct ReflectionPayload
{
    vec3 color;
};

// Every record of this library carries the colour rays see when they leave the scene.
layout(shaderRecordEXT, std430) buffer ShaderRecord
{
    vec4 missColor;
}
record;

#if defined(ZELVAR_RAYGEN)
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
layout(set = 0, binding = 0, rgba16f) uniform readonly image2D _PositionTexture;
layout(set = 0, binding = 1, rgba16) uniform readonly image2D _NormalTexture;
layout(set = 0, binding = 2, r32ui) uniform readonly uimage2D _MaskTexture;

layout(location = 0) rayPayloadEXT ReflectionPayload payload;

const float kRayLength = 10000.0;
// Positions come from a half-float image: each component is off by up to 2^-11 of its
// magnitude. Rays leave the surface by several times that error (and never by less than a
// hundredth), so a surface never hits itself.
const float kMinRayOffset = 0.01;
const float kRelativeRayOffset = 0.004;

float RayOffset(vec3 position)
{
    const vec3 magnitude = abs(position);
    return kMinRayOffset + kRelativeRayOffset * max(magnitude.x, max(magnitude.y, magnitude.z));
}

void main()
{
    const ivec2 pixel = ivec2(gl_LaunchIDEXT.xy);
    if (imageLoad(_MaskTexture, pixel).r == 0u)
    {
        imageStore(_OutputTexture, pixel, vec4(0.0));
        return;
    }
    const vec3 position = imageLoad(_PositionTexture, pixel).xyz;
    const vec3 normal = normalize(imageLoad(_NormalTexture, pixel).xyz * 2.0 - 1.0);
    const vec3 view = normalize(position - _CameraData.cameraPosition);
    const vec3 direction = reflect(view, normal);

    payload.color = vec3(0.0);
    traceRayEXT(_RTScene, gl_RayFlagsOpaqueEXT, 0xFF, 0, 1, 0, position + normal * RayOffset(position), 0.0, direction,
                kRayLength, 0);
    imageStore(_OutputTexture, pixel, vec4(payload.color, 1.0));
}
#endif

#if defined(ZELVAR_MISS)
layout(location = 0) rayPayloadInEXT ReflectionPayload payload;

void main()
{
    payload.color = record.missColor.rgb;
}
#endif

#if defined(ZELVAR_CLOSEST_HIT)
struct DirectionalLight
{
    vec4 color;
    vec3 direction;
    float intensity;
};

struct PointLight
{
    vec4 color;
    vec3 position;
    float intensity;
    float attenuationC0;
    float attenuationC1;
    float attenuationC2;
    float radius;
};

layout(set = 1, binding = 2) uniform LightData
{
    DirectionalLight directionalLights[10];
    PointLight pointLights[10];
    uint directionalLightCount;
    uint pointLightCount;
}
_LightData;

// Element i is the geometry of instance i: 32-byte vertices (position, uv, normal) and 32-bit indices.
layout(set = 1, binding = 6, std430) readonly buffer VertexBuffer
{
    float values[];
}
_vertexBufferArray[];
layout(set = 1, binding = 7, std430) readonly buffer IndexBuffer
{
    uint values[];
}
_indexBufferArray[];

layout(location = 0) rayPayloadInEXT ReflectionPayload payload;

const uint kFloatsPerVertex = 8;
const uint kNormalOffset = 5;
const vec3 kSurfaceColor = vec3(0.8);
const float kAmbient = 0.2;

vec3 VertexNormal(uint instance, uint vertex)
{
    const uint base = vertex * kFloatsPerVertex + kNormalOffset;
    return vec3(_vertexBufferArray[nonuniformEXT(instance)].values[base],
                _vertexBufferArray[nonuniformEXT(instance)].values[base + 1],
                _vertexBufferArray[nonuniformEXT(instance)].values[base + 2]);
}

hitAttributeEXT vec2 barycentrics;

void main()
{
    const uint instance = gl_InstanceID;
    const uint first = gl_PrimitiveID * 3;
    const vec3 weights = vec3(1.0 - barycentrics.x - barycentrics.y, barycentrics.x, barycentrics.y);
    vec3 normal = vec3(0.0);
    for (uint corner = 0; corner < 3; ++corner)
        normal += weights[corner] * VertexNormal(instance, _indexBufferArray[nonuniformEXT(instance)].values[first + corner]);
    normal = normalize(mat3(gl_ObjectToWorldEXT) * normal);
    if (dot(normal, gl_WorldRayDirectionEXT) > 0.0)
        normal = -normal;

    vec3 color = kAmbient * kSurfaceColor;
    for (uint i = 0; i < min(_LightData.directionalLightCount, 10u); ++i)
    {
        const DirectionalLight light = _LightData.directionalLights[i];
        color += kSurfaceColor * light.color.rgb * light.intensity * max(dot(normal, normalize(-light.direction)), 0.0);
    }
    payload.color = color;
}
#endif
