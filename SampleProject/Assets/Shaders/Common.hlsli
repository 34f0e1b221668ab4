// Engine blocks and lighting shared by the sample's surface shaders.
//
// Engine matrices are row-major in memory and multiply column vectors: every matrix is read
// row-major and multiplied as mul(M, v).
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
    [[vk::location(2)]] float2 uv : TEXCOORD0;
};

VertexOutput TransformVertex(VertexInput input)
{
    const ObjectTransform transform = _ObjectTransformData[0];
    VertexOutput output;
    output.clipPosition = mul(_CameraData.projection, mul(transform.viewModel, float4(input.position, 1.0)));
    output.worldPosition = mul(transform.model, float4(input.position, 1.0)).xyz;
    output.worldNormal = mul(transform.rotation, float4(input.normal, 0.0)).xyz;
    output.uv = input.uv;
    return output;
}

// Diffuse and specular light arriving from `toLight` (unit length) with `radiance`.
float3 Shade(float3 normal, float3 toEye, float3 toLight, float3 radiance, float diffuse, float specular,
             float shininess)
{
    const float lambert = max(dot(normal, toLight), 0.0);
    const float highlight = lambert > 0.0 ? pow(max(dot(normal, normalize(toLight + toEye)), 0.0), shininess) : 0.0;
    return radiance * (diffuse * lambert + specular * highlight);
}

// All light reaching the surface point from the scene's lights, scaled by the two factors.
float3 Lighting(VertexOutput input, float diffuse, float specular, float shininess)
{
    const float3 normal = normalize(input.worldNormal);
    const float3 toEye = normalize(_CameraData.cameraPosition - input.worldPosition);
    float3 light = float3(0.0, 0.0, 0.0);
    const uint directionalCount = min(_LightData.directionalLightCount, 10u);
    for (uint i = 0; i < directionalCount; ++i)
    {
        const DirectionalLight directional = _LightData.directionalLights[i];
        light += Shade(normal, toEye, normalize(-directional.direction),
                       directional.color.rgb * directional.intensity, diffuse, specular, shininess);
    }
    const uint pointCount = min(_LightData.pointLightCount, 10u);
    for (uint j = 0; j < pointCount; ++j)
    {
        const PointLight pointLight = _LightData.pointLights[j];
        const float3 offset = pointLight.position - input.worldPosition;
        const float distance = length(offset);
        if (distance >= pointLight.radius || distance <= 0.0)
        {
            continue;
        }
        const float attenuation = 1.0 / max(pointLight.attenuationC0 + pointLight.attenuationC1 * distance +
                                                pointLight.attenuationC2 * distance * distance, 1e-4);
        light += Shade(normal, toEye, offset / distance, pointLight.color.rgb * pointLight.intensity * attenuation,
                       diffuse, specular, shininess);
    }
    return light;
}
