// Sample surface: a texture lit by the scene's directional and point lights.
#include "Common.hlsli"

struct MaterialData
{
    float ambient;
    float diffuse;
    float specular;
};
[[vk::push_constant]] ConstantBuffer<MaterialData> material;

[[vk::binding(0, 1)]] Texture2D mainTexture;
[[vk::binding(1, 1)]] SamplerState mainSampler;

VertexOutput vs_main(VertexInput input)
{
    return TransformVertex(input);
}

float4 ps_main(VertexOutput input) : SV_Target0
{
    const float4 albedo = mainTexture.Sample(mainSampler, input.uv);
    const float3 light = Lighting(input, material.diffuse, material.specular, 16.0);
    return float4(albedo.rgb * (material.ambient + light), albedo.a);
}
