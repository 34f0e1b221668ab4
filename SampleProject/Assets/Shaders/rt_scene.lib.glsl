// The sample scene's global ray-tracing library: one ray per pixel from the scene's camera,
// shaded by the hit material's own hit group; rays that leave the scene see its colour.
//   ray generation  casts the camera ray through the pixel's centre and writes what it saw;
//   miss            returns the record's "missColor" (the scene's colour).
#version 460
#extension GL_EXT_ray_tracing : require
#extension GL_GOOGLE_include_directive : require
#include "RayCommon.glsli"

// Every record of this library carries the colour rays see when they leave the scene.
layout(shaderRecordEXT, std430) buffer ShaderRecord
{
    vec4 missColor;
}
record;

#if defined(ZELVAR_RAYGEN)
// Engine matrices are row-major in memory and multiply column vectors.
layout(set = 1, binding = 1) uniform CameraData
{
    layout(row_major) mat4 projection;
    layout(row_major) mat4 inverseViewProjection;  // clip space to world space
    layout(row_major) mat4 view;
    vec3 cameraPosition;
}
_CameraData;
layout(set = 1, binding = 4) uniform accelerationStructureEXT _RTScene;
layout(set = 1, binding = 5, rgba32f) uniform writeonly image2D _OutputTexture;

layout(location = 0) rayPayloadEXT RayPayload payload;

const float kRayStart = 0.001;
const float kRayLength = 10000.0;

void main()
{
    const vec2 pixel = (vec2(gl_LaunchIDEXT.xy) + 0.5) / vec2(gl_LaunchSizeEXT.xy);
    // Clip-space y points up; image rows go down.
    const vec4 farPoint = _CameraData.inverseViewProjection * vec4(pixel.x * 2.0 - 1.0, 1.0 - pixel.y * 2.0, 1.0, 1.0);
    const vec3 direction = normalize(farPoint.xyz / farPoint.w - _CameraData.cameraPosition);

    payload.color = vec3(0.0);
    traceRayEXT(_RTScene, gl_RayFlagsOpaqueEXT, 0xFF, 0, 1, 0, _CameraData.cameraPosition, kRayStart, direction,
                kRayLength, 0);
    imageStore(_OutputTexture, ivec2(gl_LaunchIDEXT.xy), vec4(payload.color, 1.0));
}
#endif

#if defined(ZELVAR_MISS)
layout(location = 0) rayPayloadInEXT RayPayload payload;

void main()
{
    payload.color = record.missColor.rgb;
}
#endif
