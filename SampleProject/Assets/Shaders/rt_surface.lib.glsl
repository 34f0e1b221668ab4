// Sample ray-tracing surface (a local library): reflected rays that hit an entity with this
// material see the record's "color" lit by the scene's directional lights.
#version 460
#extension GL_EXT_ray_tracing : require
#extension GL_EXT_nonuniform_qualifier : require

#if defined(ZELVAR_CLOSEST_HIT)
struct ReflectionPayload
{
    vec3 color;
};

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

// The material's values, one record per material.
layout(shaderRecordEXT, std430) buffer ShaderRecord
{
    vec4 color;
}
record;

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
hitAttributeEXT vec2 barycentrics;

const uint kFloatsPerVertex = 8;
const uint kNormalOffset = 5;
const float kAmbient = 0.25;

vec3 VertexNormal(uint instance, uint vertex)
{
    const uint base = vertex * kFloatsPerVertex + kNormalOffset;
    return vec3(_vertexBufferArray[nonuniformEXT(instance)].values[base],
                _vertexBufferArray[nonuniformEXT(instance)].values[base + 1],
                _vertexBufferArray[nonuniformEXT(instance)].values[base + 2]);
}

void main()
{
    const uint instance = gl_InstanceID;
    const uint first = gl_PrimitiveID * 3;
    const vec3 weights = vec3(1.0 - barycentrics.x - barycentrics.y, barycentrics.x, barycentrics.y);
    vec3 normal = vec3(0.0);
    for (uint corner = 0; corner < 3; ++corner)
    {
        const uint vertex = _indexBufferArray[nonuniformEXT(instance)].values[first + corner];
        normal += weights[corner] * VertexNormal(instance, vertex);
    }
    normal = normalize(mat3(gl_ObjectToWorldEXT) * normal);
    if (dot(normal, gl_WorldRayDirectionEXT) > 0.0)
    {
        normal = -normal;
    }
    vec3 light = vec3(kAmbient);
    for (uint i = 0; i < min(_LightData.directionalLightCount, 10u); ++i)
    {
        const DirectionalLight directional = _LightData.directionalLights[i];
        light += directional.color.rgb * directional.intensity * max(dot(normal, normalize(-directional.direction)), 0.0);
    }
    payload.color = record.color.rgb * light;
}
#endif
