#include "CameraControls.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr float kLookDegreesPerPixel = 0.05f;
constexpr float kMoveStep = 0.1f;
// Each notch forward leaves this share of the way to the target (or the ground) ahead.
constexpr float kLeftPerNotch = 0.8f;
constexpr float kNearestBackAway = 0.01f;
constexpr float kOrbitDegreesPerPixel = 0.25f;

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

void CameraSteering::Press(const QMouseEvent& event, const QWidget& area,
                           const std::optional<ZelvarEngine::Vector3>& orbitPivot)
{
    if (!area.rect().contains(area.mapFromGlobal(event.globalPosition().toPoint())))
    {
        return;
    }
    if (event.button() == Qt::RightButton)
    {
        m_drag = Drag::Turn;
    }
    else if (event.button() == Qt::LeftButton && orbitPivot)
    {
        m_drag = Drag::Orbit;
        m_pivot = *orbitPivot;
    }
    else
    {
        return;
    }
    m_lastPosition = event.position();
}

bool CameraSteering::Move(const QMouseEvent& event, ZelvarEngine::Transform& camera)
{
    if (m_drag == Drag::None)
    {
        return false;
    }
    const QPointF delta = event.position() - m_lastPosition;
    m_lastPosition = event.position();
    const auto dx = static_cast<float>(delta.x());
    const auto dy = static_cast<float>(delta.y());
    if (m_drag == Drag::Turn)
    {
        Turn(camera, dx, dy);
    }
    else
    {
        Orbit(camera, m_pivot, dx, dy);
    }
    return true;
}

void CameraSteering::Turn(ZelvarEngine::Transform& camera, float dx, float dy)
{
    camera.RotateAround(camera.Up(), -dx * kLookDegreesPerPixel);
    camera.RotateAround(camera.Right(), -dy * kLookDegreesPerPixel);
}

bool CameraSteering::MoveForKey(ZelvarEngine::Transform& camera, int key)
{
    switch (key)
    {
        case Qt::Key_W:
            camera.MoveForward(kMoveStep);
            return true;
        case Qt::Key_S:
            camera.MoveForward(-kMoveStep);
            return true;
        case Qt::Key_A:
            camera.MoveRight(-kMoveStep);
            return true;
        case Qt::Key_D:
            camera.MoveRight(kMoveStep);
            return true;
        default:
            return false;
    }
}

void CameraSteering::Orbit(ZelvarEngine::Transform& camera, const ZelvarEngine::Vector3& pivot, float dx,
                           float dy)
{
    TurnAbout(camera, pivot, {0.0f, 1.0f, 0.0f}, -dx * kOrbitDegreesPerPixel);
    TurnAbout(camera, pivot, camera.Right(), -dy * kOrbitDegreesPerPixel);
}

float CameraSteering::Dolly(ZelvarEngine::Transform& camera, float notches, float targetDistance)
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
}  // namespace ZelvarEditor::GUI::QT
