#include "CameraControls.h"

#include <QMouseEvent>
#include <QWidget>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr float kLookDegreesPerPixel = 0.05f;
constexpr float kMoveStep = 0.1f;
}  // namespace

void CameraSteering::Press(const QMouseEvent& event, const QWidget& area)
{
    if (event.button() == Qt::RightButton &&
        area.rect().contains(area.mapFromGlobal(event.globalPosition().toPoint())))
    {
        m_turning = true;
        m_lastPosition = event.position();
    }
}

bool CameraSteering::Move(const QMouseEvent& event, ZelvarEngine::Transform& camera)
{
    if (!m_turning)
    {
        return false;
    }
    const QPointF delta = event.position() - m_lastPosition;
    m_lastPosition = event.position();
    Turn(camera, static_cast<float>(delta.x()), static_cast<float>(delta.y()));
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
}  // namespace ZelvarEditor::GUI::QT
