/*
 * Builds the scenes that are rendered as thumbnails. A material goes into the shared preview
 * scene. For a model, BoundsOf measures the meshes, FramingCamera places a camera from that
 * sphere, and one entity per mesh is added, all with the same material.
 */
#include "ThumbnailScenes.h"

#include "MaterialPreviewScene.h"

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Scene/GameEntity.h>
#include <ZelvarEngine/Scene/Lights.h>
#include <ZelvarEngine/Scene/Renderer.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using ZelvarEngine::Vector3;

// In degrees; the camera's aspect of 1 makes it the same across and upwards.
constexpr float kFieldOfView = 45.0f;

struct Bounds
{
    Vector3 centre;
    float radius = 0.0f;
};

// The sphere about the meshes' box that holds every vertex; nothing without vertices.
std::optional<Bounds> BoundsOf(const std::vector<std::shared_ptr<ZelvarEngine::Mesh>>& meshes)
{
    // Starting from reversed infinities lets the first vertex set both corners.
    Vector3 low{INFINITY, INFINITY, INFINITY};
    Vector3 high{-INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (const auto& mesh : meshes)
    {
        for (const ZelvarEngine::Vertex& vertex : mesh->GetVertices())
        {
            low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
                   std::min(low.z, vertex.position.z)};
            high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                    std::max(high.z, vertex.position.z)};
            any = true;
        }
    }
    // Without a vertex the corners are still infinite and have no usable centre.
    if (!any)
    {
        return std::nullopt;
    }
    // The radius takes a second pass, as it needs the finished centre. The farthest vertex gives a
    // tighter sphere than the box's corner: for points at 1 and -1 on each axis it is 1, not 1.73.
    Bounds bounds{(low + high) * 0.5f, 0.0f};
    for (const auto& mesh : meshes)
    {
        for (const ZelvarEngine::Vertex& vertex : mesh->GetVertices())
        {
            bounds.radius = std::max(bounds.radius, (vertex.position - bounds.centre).Length());
        }
    }
    return bounds;
}

// A camera looking at the bounds' centre from above and to the side, just far enough to see all.
std::shared_ptr<ZelvarEngine::PerspectiveCamera> FramingCamera(const Bounds& bounds)
{
    const auto transform = std::make_shared<ZelvarEngine::Transform>(Vector3{}, Vector3{1.0f, 1.0f, 1.0f},
                                                                     Vector3{0.0f, 1.0f, 0.0f}, 150.0f);
    transform->RotateAround(transform->Right(), 25.0f);
    // A single point has radius 0, which would put the camera on it with both clip planes at 0.
    const float radius = std::max(bounds.radius, 1e-3f);
    const float halfView = kFieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f;
    // The sine is used because the edge of the view touches the sphere at a tangent. Radius 1
    // gives 1 / sin(22.5°) = 2.61, and 2.74 with the margin; the tangent would give 2.41 and cut
    // the sphere's rim.
    const float distance = radius / std::sin(halfView) * 1.05f;
    transform->SetPosition(bounds.centre - transform->Forward() * distance);
    // The clip planes scale with the model. For radius 1 they lie at about 0.027 and 4.74, while
    // the sphere spans 1.74 to 3.74.
    return std::make_shared<ZelvarEngine::PerspectiveCamera>(transform, distance * 0.01f,
                                                             distance + radius * 2.0f, 1.0f, kFieldOfView);
}
}  // namespace

std::shared_ptr<ZelvarEngine::Scene> MaterialThumbnailScene(
    std::shared_ptr<ZelvarEngine::Rendering::Material> material)
{
    return BuildPreviewScene(1.0f, std::move(material)).scene;
}

std::shared_ptr<ZelvarEngine::Scene> ModelThumbnailScene(
    const std::vector<std::shared_ptr<ZelvarEngine::Mesh>>& meshes,
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
{
    const std::optional<Bounds> bounds = BoundsOf(meshes);
    if (!bounds)
    {
        return nullptr;
    }
    auto scene = std::make_shared<ZelvarEngine::Scene>();
    for (const auto& mesh : meshes)
    {
        // A mesh without vertices still gets an entity, as long as another mesh has some.
        auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->material = material;
        auto entity = std::make_shared<ZelvarEngine::GameEntity>(mesh->GetName());
        entity->renderer = std::move(renderer);
        scene->entities.push_back(std::move(entity));
    }
    scene->camera = FramingCamera(*bounds);
    scene->directionalLights.push_back({{1.0f, 1.0f, 1.0f, 1.0f}, {-1.0f, -2.0f, -1.5f}, 0.6f});
    scene->color = {0.22f, 0.24f, 0.32f, 1.0f};
    return scene;
}
}  // namespace ZelvarEditor::GUI::QT
