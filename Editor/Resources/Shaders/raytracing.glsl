// Ray-tracing library: one section per stage, each compiled with its stage macro.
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

#if defined(ZELVAR_MISS)
layout(location = 0) rayPayloadInEXT SurfacePayload payload;

void main()
{
    payload.color = vec3(0.0);
}
#endif

#if defined(ZELVAR_CLOSEST_HIT)
layout(location = 0) rayPayloadInEXT SurfacePayload payload;

void main()
{
    payload.color = record.color.rgb;
}
#endif

#if defined(ZELVAR_ANY_HIT)
void main()
{
}
#endif
