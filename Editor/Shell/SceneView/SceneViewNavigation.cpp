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
// Each notch forward leaves this share of the way to the target (or the ground) ahead.
constexpr float kLeftPerNotch = 0.8f;
constexpr float kNearestBackAway = 0.01f;
constexpr float kOrbitDegreesPerPixel = 0.25f;
// Entities without a mesh are framed as if they were this big.
constexpr float kSmallestFramedRadius = 0.5f;

// Turns the camera's position about `pivot` and its view with it.
void TurnAbout(ZelvarEngine::Transform& camera, const ZelvarEngine::Vector3& pivot,
               const ZelvarEngine::Vector3& axis, float degrees)
{
    ZelvarEngine::Transform turn;
    turn.SetRotation(axis, degrees);
    camera.SetPosition(pivot + turn.RotateMatrix().TransformDirection(camera.GetPosition() - pivot));
    camera.RotateAround(axis, degrees);
}
}  // namespace

void PanCamera(ZelvarEngine::Transform& camera, float dx, float dy)
{
    camera.SetPosition(camera.GetPosition() - camera.Right() * (dx * kPanPerPixel) +
                       camera.Up() * (dy * kPanPerPixel));
}

float DollyCamera(ZelvarEngine::Transform& camera, float notches, float targetDistance)
{
    float ahead = targetDistance;
    const float height = camera.GetPosition().y;
    const float descent = -camera.Forward().y;
    if (height > 0.0f && descent > 0.0f)
    {
        ahead = std::min(ahead, height / descent);
    }
    if (notches < 0.0f)
    {
        // So that a camera that came very near can still back away.
        ahead = std::max(ahead, kNearestBackAway);
    }
    // Forward leaves a share of the way per notch, back grows it by the same share: as many
    // notches back return to where the camera was.
    const float moved = ahead * (1.0f - std::pow(kLeftPerNotch, notches));
    camera.MoveForward(moved);
    return moved;
}

void OrbitCamera(ZelvarEngine::Transform& camera, const ZelvarEngine::Vector3& pivot, float dx, float dy)
{
    TurnAbout(camera, pivot, {0.0f, 1.0f, 0.0f}, -dx * kOrbitDegreesPerPixel);
    TurnAbout(camera, pivot, camera.Right(), -dy * kOrbitDegreesPerPixel);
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
