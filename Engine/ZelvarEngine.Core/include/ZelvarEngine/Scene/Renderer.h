// Renderer components of an entity: what is drawn and with which material.
#pragma once

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/BezierCurve.h>
#include <ZelvarEngine/Rendering/Material.h>

#include <cstdint>
#include <memory>

namespace ZelvarEngine
{
class Renderer
{
public:
    virtual ~Renderer() = default;

    std::shared_ptr<Rendering::Material> material;
};

// Draws a mesh with a material.
class MeshRenderer : public Renderer
{
public:
    std::shared_ptr<Mesh> mesh;
};

// Draws a mesh into the G-buffer and again with ray-traced reflections.
class GBufferRTReflectionRenderer : public Renderer
{
public:
    std::shared_ptr<Mesh> mesh;
};

// Draws a quadratic Bezier curve as a line strip; the renderer rebuilds the curve
// vertices whenever `isChanged` is set.
class SplineRenderer : public Renderer
{
public:
    float width = 1.0f;
    int32_t segmentCount = 10;
    bool isChanged = true;
    float tileFactor = 1.0f;
    Core::BezierCurve curve;
};

// Makes an entity part of the ray-traced scene with its own mesh and ray-tracing material.
class RayTracingComponent
{
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Rendering::Material> material;
};
}  // namespace ZelvarEngine
