/*
 * Finds what a click or a ray meets in a scene. RayThroughView turns a view position into a
 * world-space ray, NearestHit runs it over the entities through HitDistance, and PickEntity and
 * PlacementPoint take the entity or the distance from that result. Lines have no surface for a ray
 * to meet, so PixelDistanceToSegment projects them with ViewPosition and measures on screen
 * instead. MeshOf alone decides which mesh stands for an entity, so hits, bounds and radius agree.
 */
#include <ZelvarEditor/ScenePicking.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ZelvarEditor::Core
{
using ZelvarEngine::Vector3;

namespace
{
// Triangles seen edge-on (and degenerate ones) are missed rather than divided by zero.
constexpr float kParallelLimit = 1e-9f;

// The renderer's mesh comes first, even when it is null; the ray tracing component is asked only
// if the renderer is of neither kind. Ownership stays with the entity's pointers, so the result
// must not outlive them.
const ZelvarEngine::Mesh* MeshOf(const ZelvarEngine::GameEntity& entity)
{
    if (const auto* meshRenderer = dynamic_cast<const ZelvarEngine::MeshRenderer*>(entity.renderer.get()))
    {
        return meshRenderer->mesh.get();
    }
    if (const auto* gBuffer =
            dynamic_cast<const ZelvarEngine::GBufferRTReflectionRenderer*>(entity.renderer.get()))
    {
        return gBuffer->mesh.get();
    }
    return entity.rayTracingComponent ? entity.rayTracingComponent->mesh.get() : nullptr;
}

// The ray parameter where the ray meets the triangle, both sides counted (Moeller-Trumbore).
std::optional<float> HitTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a,
                                 const Vector3& b, const Vector3& c)
{
    const Vector3 edge1 = b - a;
    const Vector3 edge2 = c - a;
    const Vector3 p = direction.Cross(edge2);
    const float determinant = edge1.Dot(p);
    if (std::fabs(determinant) < kParallelLimit)
    {
        return std::nullopt;
    }
    const float inverse = 1.0f / determinant;
    const Vector3 s = origin - a;
    const float u = s.Dot(p) * inverse;
    if (u < 0.0f || u > 1.0f)
    {
        return std::nullopt;
    }
    const Vector3 q = s.Cross(edge1);
    // u and v are the weights of b and c at the crossing point, and a has the rest. With u = 0.7
    // and v = 0.5 the sum is 1.2, so the point lies outside, beyond the edge from b to c.
    const float v = direction.Dot(q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
    {
        return std::nullopt;
    }
    // Counted in lengths of direction, which need not be a unit vector; a negative value lies
    // behind the origin and is dropped.
    const float t = edge2.Dot(q) * inverse;
    return t >= 0.0f ? std::optional<float>(t) : std::nullopt;
}
}  // namespace

// Takes x and y in normalised device coordinates. The depths 0 and 1 stand for the near and far
// planes, so the ray starts on the near plane and not at the eye.
Ray RayThroughView(const ZelvarEngine::Camera& camera, float x, float y)
{
    const ZelvarEngine::Matrix4 viewToWorld = camera.ViewMatrix().Inverted();
    const ZelvarEngine::Matrix4& clipToView = camera.GetInverseProjectionMatrix();
    const Vector3 nearPoint = viewToWorld.TransformPoint(clipToView.TransformPoint({x, y, 0.0f}));
    const Vector3 farPoint = viewToWorld.TransformPoint(clipToView.TransformPoint({x, y, 1.0f}));
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

std::optional<Vector3> ViewPosition(const ZelvarEngine::PerspectiveCamera& camera, const Vector3& point)
{
    const Vector3 inView = camera.ViewMatrix().TransformPoint(point);
    if (inView.z < camera.GetNearZ())
    {
        return std::nullopt;
    }
    const Vector3 clip = camera.GetProjectionMatrix().TransformPoint(inView);
    // The result mixes spaces: x and y are normalised device coordinates, while z stays the depth
    // in view space.
    return Vector3{clip.x, clip.y, inView.z};
}

std::optional<float> PixelDistanceToSegment(const ZelvarEngine::PerspectiveCamera& camera, float x, float y,
                                            float width, float height, const Vector3& from, const Vector3& to)
{
    const auto a = ViewPosition(camera, from);
    const auto b = ViewPosition(camera, to);
    if (!a || !b)
    {
        return std::nullopt;
    }
    // Measured in pixels, with y down as on screen.
    const auto toPixels = [&](float ndcX, float ndcY) {
        // In a view of 800 by 600, the position (0.5, 0.5) becomes pixel (600, 150).
        return std::array<float, 2>{(ndcX + 1.0f) * 0.5f * width, (1.0f - ndcY) * 0.5f * height};
    };
    const auto [px, py] = toPixels(x, y);
    const auto [ax, ay] = toPixels(a->x, a->y);
    const auto [bx, by] = toPixels(b->x, b->y);
    const float dx = bx - ax;
    const float dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    // The nearest point of the segment, kept between its ends: for (0, 0) to (10, 0) and a click
    // at (13, 4), 1.3 becomes 1 and the distance is 5. A segment seen as a single point uses that
    // point.
    const float t = lengthSquared > 0.0f
                        ? std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

float ViewHeightAt(const ZelvarEngine::PerspectiveCamera& camera, const Vector3& point)
{
    const ZelvarEngine::Transform& eye = *camera.GetTransform();
    // Depth along the view direction, not straight distance, because the view's height is the same
    // all over a plane across it. The lower limit keeps points behind the eye from giving a
    // negative height.
    const float depth = std::max((point - eye.GetPosition()).Dot(eye.Forward()), camera.GetNearZ());
    return 2.0f * depth * std::tan(camera.GetFovAngle() * std::numbers::pi_v<float> / 360.0f);
}

std::optional<MeshBounds> BoundsOf(const ZelvarEngine::GameEntity& entity)
{
    const ZelvarEngine::Mesh* mesh = MeshOf(entity);
    if (mesh == nullptr || mesh->GetVertices().empty())
    {
        return std::nullopt;
    }
    // Starting from a vertex and not from zero keeps the origin out of the box of a mesh that lies
    // away from it.
    MeshBounds bounds{mesh->GetVertices().front().position, mesh->GetVertices().front().position};
    for (const ZelvarEngine::Vertex& vertex : mesh->GetVertices())
    {
        const Vector3& p = vertex.position;
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
    }
    return bounds;
}

std::optional<float> HitDistance(const ZelvarEngine::GameEntity& entity, const Ray& ray)
{
    const ZelvarEngine::Mesh* mesh = MeshOf(entity);
    if (mesh == nullptr || !entity.transform)
    {
        return std::nullopt;
    }
    // The ray goes into the mesh's own space; the parameter found there gives the world point.
    const ZelvarEngine::Matrix4 model = entity.transform->Matrix();
    const ZelvarEngine::Matrix4 worldToModel = model.Inverted();
    const Vector3 origin = worldToModel.TransformPoint(ray.origin);
    // Not normalised again, so that t means the same in both spaces: under a scale of 2 the
    // direction is 0.5 long here, and t is still the distance along the world ray.
    const Vector3 direction = worldToModel.TransformDirection(ray.direction);
    const auto& vertices = mesh->GetVertices();
    const auto& indices = mesh->GetIndices();
    std::optional<float> nearest;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
        {
            continue;
        }
        const auto t = HitTriangle(origin, direction, vertices[indices[i]].position,
                                   vertices[indices[i + 1]].position, vertices[indices[i + 2]].position);
        if (t && (!nearest || *t < *nearest))
        {
            nearest = t;
        }
    }
    if (!nearest)
    {
        return std::nullopt;
    }
    return (model.TransformPoint(origin + direction * *nearest) - ray.origin).Length();
}

// Measured from the entity's own origin, not from the box's centre: a vertex at (3, 4, 0) under
// scale (1, -2, 1) gives 5 times 2, so 10.
float BoundingRadius(const ZelvarEngine::GameEntity& entity)
{
    const ZelvarEngine::Mesh* mesh = MeshOf(entity);
    if (mesh == nullptr || !entity.transform)
    {
        return 0.0f;
    }
    const Vector3& scale = entity.transform->GetScale();
    const float largestScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    float radius = 0.0f;
    for (const ZelvarEngine::Vertex& vertex : mesh->GetVertices())
    {
        radius = std::max(radius, vertex.position.Length());
    }
    return radius * largestScale;
}

namespace
{
struct Hit
{
    std::shared_ptr<ZelvarEngine::GameEntity> entity;
    float distance = 0.0f;
};

Hit NearestHit(const ZelvarEngine::Scene& scene, const Ray& ray)
{
    Hit nearest;
    for (const auto& entity : scene.entities)
    {
        if (!entity)
        {
            continue;
        }
        const auto distance = HitDistance(*entity, ray);
        // The entity is tested first because distance starts at 0, which no hit could beat. On a
        // tie the earlier entity stays.
        if (distance && (!nearest.entity || *distance < nearest.distance))
        {
            nearest = {entity, *distance};
        }
    }
    return nearest;
}
}  // namespace

std::shared_ptr<ZelvarEngine::GameEntity> PickEntity(const ZelvarEngine::Scene& scene, const Ray& ray)
{
    return NearestHit(scene, ray).entity;
}

// Tries the nearest surface, then the ground plane y = 0, each up to 100 units away, and otherwise
// settles for 10 units along the ray. These are world distances only if ray.direction has unit
// length.
ZelvarEngine::Vector3 PlacementPoint(const ZelvarEngine::Scene& scene, const Ray& ray)
{
    constexpr float kFarthest = 100.0f;
    constexpr float kFallback = 10.0f;
    float distance = kFallback;
    if (const Hit hit = NearestHit(scene, ray); hit.entity && hit.distance <= kFarthest)
    {
        distance = hit.distance;
    }
    else if (ray.direction.y != 0.0f)
    {
        // From height 5 with direction.y = -0.5 the ground is 10 along the ray; looking up from
        // above it gives a negative value, which leaves the fallback.
        const float toGround = -ray.origin.y / ray.direction.y;
        if (toGround > 0.0f && toGround <= kFarthest)
        {
            distance = toGround;
        }
    }
    return ray.origin + ray.direction * distance;
}
}  // namespace ZelvarEditor::Core
