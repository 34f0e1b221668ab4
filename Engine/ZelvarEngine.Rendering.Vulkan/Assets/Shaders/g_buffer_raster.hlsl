// G-buffer pass of the hybrid renderer: for every entity with a reflection renderer, writes its
// world-space position, its world-space normal and a reflection mask, which the ray-tracing
// pass reads to trace reflections.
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

[[vk::binding(0, 0)]] ConstantBuffer<CameraData> _CameraData;
// The entity's element, selected by a dynamic offset.
[[vk::binding(1, 0)]] StructuredBuffer<ObjectTransform> _ObjectTransformData;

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

struct GBufferOutput
{
    float4 position : SV_Target0;  // R16G16B16A16_SFLOAT
    float4 normal : SV_Target1;    // R16G16B16A16_UNORM: the normal mapped from [-1, 1] to [0, 1]
    uint mask : SV_Target2;        // R32_UINT: 1 where a reflection is traced
};

VertexOutput vs_main(VertexInput input)
{
    const ObjectTransform transform = _ObjectTransformData[0];
    VertexOutput output;
    output.clipPosition = mul(_CameraData.projection, mul(transform.viewModel, float4(input.position, 1.0)));
    output.worldPosition = mul(transform.model, float4(input.position, 1.0)).xyz;
    output.worldNormal = mul(transform.rotation, float4(input.normal, 0.0)).xyz;
    return output;
}

GBufferOutput ps_main(VertexOutput input)
{
    GBufferOutput output;
    output.position = float4(input.worldPosition, 1.0);
    output.normal = float4(normalize(input.worldNormal) * 0.5 + 0.5, 1.0);
    output.mask = 1;
    return output;
}
