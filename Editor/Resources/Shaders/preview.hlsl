// A Blinn-Phong surface of one colour, lit by the scene's directional and point lights. The
// editor previews with it (scene view, mesh viewer), and every new rasterization shader starts
// as a copy of it with its own entry-point names.
//
// Engine matrices are row-major in memory and multiply column vectors: every matrix below is
// read row-major and multiplied as mul(M, v).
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

// Material values: what the material inspector edits.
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

static const float kShininess = 32.0;

VertexOutput vs_main(VertexInput input)
{
    const ObjectTransform transform = _ObjectTransformData[0];
    VertexOutput output;
    output.clipPosition = mul(_CameraData.projection, mul(transform.viewModel, float4(input.position, 1.0)));
    output.worldPosition = mul(transform.model, float4(input.position, 1.0)).xyz;
    output.worldNormal = mul(transform.rotation, float4(input.normal, 0.0)).xyz;
    return output;
}

// Diffuse and specular light arriving from `toLight` (unit length) with `radiance`.
float3 Shade(float3 normal, float3 toEye, float3 toLight, float3 radiance)
{
    const float diffuseTerm = max(dot(normal, toLight), 0.0);
    const float3 halfway = normalize(toLight + toEye);
    const float specularTerm = diffuseTerm > 0.0 ? pow(max(dot(normal, halfway), 0.0), kShininess) : 0.0;
    return radiance * (material.diffuse * diffuseTerm * material.color.rgb + material.specular * specularTerm);
}

float4 ps_main(VertexOutput input) : SV_Target0
{
    const float3 normal = normalize(input.worldNormal);
    const float3 toEye = normalize(_CameraData.cameraPosition - input.worldPosition);
    float3 color = material.ambient * material.color.rgb;

    for (uint i = 0; i < min(_LightData.directionalLightCount, 10u); ++i)
    {
        const DirectionalLight light = _LightData.directionalLights[i];
        color += Shade(normal, toEye, normalize(-light.direction), light.color.rgb * light.intensity);
    }
    for (uint j = 0; j < min(_LightData.pointLightCount, 10u); ++j)
    {
        const PointLight light = _LightData.pointLights[j];
        const float3 offset = light.position - input.worldPosition;
        const float distance = length(offset);
        if (distance >= light.radius || distance <= 0.0)
            continue;
        const float attenuation =
            1.0 / max(light.attenuationC0 + light.attenuationC1 * distance + light.attenuationC2 * distance * distance, 1e-4);
        color += Shade(normal, toEye, offset / distance, light.color.rgb * light.intensity * attenuation);
    }
    return float4(color, material.color.a);
}
