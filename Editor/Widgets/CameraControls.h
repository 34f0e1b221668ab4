// How the user steers a camera in the editor's views (the scene view, the mesh viewer): dragging
// with the right button that was pressed over the drawing turns it, W, A, S and D move it; the
// views orbit it about a point and dolly it toward a target.
#pragma once

#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <QPointF>

#include <optional>

class QMouseEvent;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
class CameraSteering
{
public:
    // A right-button press inside `area` starts turning; a left-button one starts orbiting about
    // `orbitPivot` when there is one.
    void Press(const QMouseEvent& event, const QWidget& area,
               const std::optional<ZelvarEngine::Vector3>& orbitPivot = std::nullopt);
    void Release() { m_drag = Drag::None; }
    // While turning or orbiting, turns `camera` for the movement since the last event; true when
    // it turned.
    bool Move(const QMouseEvent& event, ZelvarEngine::Transform& camera);
    // Turns `camera` about its own up and right axes for a mouse movement of (dx, dy) pixels.
    static void Turn(ZelvarEngine::Transform& camera, float dx, float dy);
    // Moves `camera` forward (W), back (S), left (A) or right (D); false for any other key.
    static bool MoveForKey(ZelvarEngine::Transform& camera, int key);
    // Turns `camera` about `pivot` for a mouse movement of (dx, dy) pixels: about the world's up
    // axis for dx and the camera's right axis for dy, turning its view with it, so the pivot keeps
    // its place in the view.
    static void Orbit(ZelvarEngine::Transform& camera, const ZelvarEngine::Vector3& pivot, float dx,
                      float dy);
    // Moves `camera` along its view by `notches` wheel notches (forward for positive ones), each a
    // share of the way to the target `targetDistance` ahead, or to the ground (y = 0) where the
    // view meets it nearer: no number of notches reaches either, and as many back return. Returns
    // how far it moved (negative back).
    static float Dolly(ZelvarEngine::Transform& camera, float notches, float targetDistance);

private:
    enum class Drag
    {
        None,
        Turn,
        Orbit,
    };
    Drag m_drag = Drag::None;
    ZelvarEngine::Vector3 m_pivot;
    QPointF m_lastPosition;
};
}  // namespace ZelvarEditor::GUI::QT
