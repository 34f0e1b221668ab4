// Sample ray-tracing surface (a local library): a hit entity with this material shows the
// record's "color" lit by the scene's lights.
#version 460
#extension GL_EXT_ray_tracing : require
#extension GL_GOOGLE_include_directive : require
#include "RayCommon.glsli"

#if defined(ZELVAR_CLOSEST_HIT)
void main()
{
    payload.color = Lit(record.color.rgb, HitSurface());
}
#endif
