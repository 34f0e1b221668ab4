// Sample surface: one colour with ambient, diffuse and Blinn-Phong specular light from the
// scene's directional and point lights.
#include "Common.hlsli"

struct MaterialData
{
    float4 color;
    float ambient;
    float diffuse;
    float specular;
};
[[vk::push_constant]] ConstantBuffer<MaterialData> material;

VertexOutput vs_main(VertexInput input)
{
    return TransformVertex(input);
}

float4 ps_main(VertexOutput input) : SV_Target0
{
    const float3 light = Lighting(input, material.diffuse, material.specular, 32.0);
    return float4(material.color.rgb * (material.ambient + light), material.color.a);
}
