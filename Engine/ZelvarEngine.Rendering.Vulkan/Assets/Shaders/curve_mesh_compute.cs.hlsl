// Generates the vertices of a spline's quadratic Bezier curve: one work group per vertex,
// (segment count + 1) of them, written as 44-byte vertices for a line strip:
// position (3 floats), uv (2 floats), normal (3 floats), tangent (3 floats).

struct CurveData
{
    float3 controlPoint1;
    float tileFactor;
    float3 controlPoint2;
    float curveLength;
    float3 controlPoint3;
};
[[vk::push_constant]] ConstantBuffer<CurveData> curve;

// The spline's vertex buffer, 11 floats per vertex.
[[vk::binding(0, 0)]] RWStructuredBuffer<float> _vertexBuffer;

static const uint kFloatsPerVertex = 11;

float3 CurvePoint(float t)
{
    const float u = 1.0 - t;
    return u * u * curve.controlPoint1 + 2.0 * u * t * curve.controlPoint2 + t * t * curve.controlPoint3;
}

float3 CurveTangent(float t)
{
    const float3 derivative =
        2.0 * (1.0 - t) * (curve.controlPoint2 - curve.controlPoint1) + 2.0 * t * (curve.controlPoint3 - curve.controlPoint2);
    const float len = length(derivative);
    return len > 1e-6 ? derivative / len : float3(1.0, 0.0, 0.0);
}

// A unit vector across the curve, in the plane of the ground where possible.
float3 CurveNormal(float3 tangent)
{
    float3 side = cross(float3(0.0, 1.0, 0.0), tangent);
    if (length(side) < 1e-6)
        side = cross(float3(1.0, 0.0, 0.0), tangent);
    return normalize(side);
}

void WriteFloats(uint base, float3 value)
{
    _vertexBuffer[base] = value.x;
    _vertexBuffer[base + 1] = value.y;
    _vertexBuffer[base + 2] = value.z;
}

[numthreads(1, 1, 1)]
void cs_main(uint3 groupId : SV_GroupID)
{
    uint floatCount;
    uint stride;
    _vertexBuffer.GetDimensions(floatCount, stride);
    const uint vertexCount = floatCount / kFloatsPerVertex;
    const uint vertex = groupId.x;
    if (vertex >= vertexCount)
        return;

    const float t = vertexCount > 1 ? float(vertex) / float(vertexCount - 1) : 0.0;
    const float3 tangent = CurveTangent(t);
    const uint base = vertex * kFloatsPerVertex;
    WriteFloats(base, CurvePoint(t));
    _vertexBuffer[base + 3] = t * curve.curveLength * curve.tileFactor;  // u repeats along the curve
    _vertexBuffer[base + 4] = 0.0;
    WriteFloats(base + 5, CurveNormal(tangent));
    WriteFloats(base + 8, tangent);
}
