// How the user steers a camera in the editor's views (the scene view, the mesh viewer): dragging
// with the right button that was pressed over the drawing turns it, W, A, S and D move it.
#pragma once

#include <ZelvarEngine/Math/Transform.h>

#include <QPointF>

class QMouseEvent;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
class CameraSteering
{
public:
    // A right-button press inside `area` starts turning.
    void Press(const QMouseEvent& event, const QWidget& area);
    void Release() { m_turning = false; }
    // While turning, turns `camera` about its own up and right axes for the movement since the
    // last event; true when it turned.
    bool Move(const QMouseEvent& event, ZelvarEngine::Transform& camera);
    // Turns `camera` about its own up and right axes for a mouse movement of (dx, dy) pixels.
    static void Turn(ZelvarEngine::Transform& camera, float dx, float dy);
    // Moves `camera` forward (W), back (S), left (A) or right (D); false for any other key.
    static bool MoveForKey(ZelvarEngine::Transform& camera, int key);

private:
    bool m_turning = false;
    QPointF m_lastPosition;
};
}  // namespace ZelvarEditor::GUI::QT
