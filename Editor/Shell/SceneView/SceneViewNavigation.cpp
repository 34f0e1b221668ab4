#include "SceneViewNavigation.h"

#include <ZelvarEditor/ScenePicking.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr float kPanPerPixel = 0.01f;
// Entities without a mesh are framed as if they were this big.
constexpr float kSmallestFramedRadius = 0.5f;
}  // namespace

void PanCamera(ZelvarEngine::Transform& camera, float dx, float dy)
{
    camera.SetPosition(camera.GetPosition() - camera.Right() * (dx * kPanPerPixel) +
                       camera.Up() * (dy * kPanPerPixel));
}

float FrameEntity(ZelvarEngine::PerspectiveCamera& camera, const ZelvarEngine::GameEntity& entity)
{
    const float radius = std::max(Core::BoundingRadius(entity), kSmallestFramedRadius);
    const float halfView = camera.GetFovAngle() * std::numbers::pi_v<float> / 360.0f;
    // At this distance the entity's bounding sphere spans half of the vertical view.
    const float distance = 2.0f * radius / std::tan(halfView);
    const auto& transform = camera.GetTransform();
    transform->SetPosition(entity.transform->GetPosition() - transform->Forward() * distance);
    return distance;
}
}  // namespace ZelvarEditor::GUI::QT
