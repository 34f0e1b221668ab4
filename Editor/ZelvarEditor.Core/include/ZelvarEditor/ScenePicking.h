// Finding the entity under a point of a view: a ray from the camera through the point, tested
// on the CPU against the triangles of every entity's mesh.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Vector3.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <memory>
#include <optional>

namespace ZelvarEditor::Core
{
struct Ray
{
    ZelvarEngine::Vector3 origin;
    ZelvarEngine::Vector3 direction;  // unit length
};

// The world-space ray through a point of `camera`'s view given in normalised device coordinates
// (x to the right, y up, both from -1 to 1), starting on the near plane.
Ray RayThroughView(const ZelvarEngine::Camera& camera, float x, float y);

// Where `point` appears in `camera`'s view: x and y in normalised device coordinates, z its depth
// in front of the camera; empty when it lies behind the near plane.
std::optional<ZelvarEngine::Vector3> ViewPosition(const ZelvarEngine::PerspectiveCamera& camera,
                                                  const ZelvarEngine::Vector3& point);

// How far, in pixels of a view `width` x `height`, the view point at (x, y) in normalised device
// coordinates lies from the world segment `from`-`to` as the camera shows it; empty when an end
// lies behind the near plane.
std::optional<float> PixelDistanceToSegment(const ZelvarEngine::PerspectiveCamera& camera, float x, float y,
                                            float width, float height, const ZelvarEngine::Vector3& from,
                                            const ZelvarEngine::Vector3& to);

// The world height the view spans at the depth of `point` (at least the near plane's).
float ViewHeightAt(const ZelvarEngine::PerspectiveCamera& camera, const ZelvarEngine::Vector3& point);

// The corners of the box around a mesh, in the mesh's own space.
struct MeshBounds
{
    ZelvarEngine::Vector3 min;
    ZelvarEngine::Vector3 max;
};

// The box around `entity`'s mesh (its renderer's, else its ray-tracing component's); empty without
// a mesh or without vertices.
std::optional<MeshBounds> BoundsOf(const ZelvarEngine::GameEntity& entity);

// The distance along `ray` to the nearest triangle of `entity`'s mesh (its renderer's, else its
// ray-tracing component's), with the entity's transform applied; empty when it has no mesh or
// the ray misses it.
std::optional<float> HitDistance(const ZelvarEngine::GameEntity& entity, const Ray& ray);

// The radius around the entity's position that holds its mesh, in world units; 0 without a mesh.
float BoundingRadius(const ZelvarEngine::GameEntity& entity);

// The entity of `scene` whose mesh `ray` hits first; null when it hits none.
std::shared_ptr<ZelvarEngine::GameEntity> PickEntity(const ZelvarEngine::Scene& scene, const Ray& ray);

// Where something placed along `ray` goes: the nearest point where it meets an entity's mesh,
// else the ground plane (y = 0), either within 100 units; else 10 units along it.
ZelvarEngine::Vector3 PlacementPoint(const ZelvarEngine::Scene& scene, const Ray& ray);
}  // namespace ZelvarEditor::Core
