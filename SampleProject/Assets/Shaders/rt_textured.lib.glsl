// Sample textured ray-tracing surface (a local library): a hit entity with this material shows
// its "mainTexture", tinted by the record's "color" and lit by the scene's lights.
#version 460
#extension GL_EXT_ray_tracing : require
#extension GL_GOOGLE_include_directive : require
#include "RayCommon.glsli"

#if defined(ZELVAR_CLOSEST_HIT)
// Element i is the texture of the material with index i.
layout(set = 0, binding = 0) uniform texture2D mainTextureArray[];
layout(set = 1, binding = 0) uniform sampler linearSampler;

void main()
{
    const Surface surface = HitSurface();
    const vec4 albedo = textureLod(
        sampler2D(mainTextureArray[nonuniformEXT(gl_InstanceCustomIndexEXT)], linearSampler), surface.uv, 0.0);
    payload.color = Lit(albedo.rgb * record.color.rgb, surface);
}
#endif
