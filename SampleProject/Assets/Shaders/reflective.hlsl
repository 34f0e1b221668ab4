// Sample mirror-like surface for reflection renderers: the lit colour blended with the
// reflection the hybrid renderer traced for this pixel of the frame.
#include "Common.hlsli"

struct MaterialData
{
    float4 color;
    float ambient;
    float diffuse;
    float specular;
    float reflectivity;
};
[[vk::push_constant]] ConstantBuffer<MaterialData> material;

// The reflected colour of every pixel, traced before this pass.
[[vk::binding(3, 0)]] Texture2D<float4> _OutputTexture;

VertexOutput vs_main(VertexInput input)
{
    return TransformVertex(input);
}

float4 ps_main(VertexOutput input) : SV_Target0
{
    const float3 light = Lighting(input, material.diffuse, material.specular, 32.0);
    const float3 surface = material.color.rgb * (material.ambient + light);
    const float3 reflection = _OutputTexture.Load(int3(input.clipPosition.xy, 0)).rgb;
    return float4(lerp(surface, reflection, material.reflectivity), material.color.a);
}
