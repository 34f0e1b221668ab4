// How the scene view's mouse and keys move its editor camera beyond the steering every view
// shares (CameraControls.h): panning, dollying toward the view's target, orbiting about a point
// and framing an entity. The target is the point the view looks at, a distance ahead of the camera.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Scene/GameEntity.h>

namespace ZelvarEditor::GUI::QT
{
// Slides the camera sideways and up so that the scene follows a mouse movement of (dx, dy) pixels.
void PanCamera(ZelvarEngine::Transform& camera, float dx, float dy);
// Moves the camera along its view by `notches` wheel notches (forward for positive ones), each a
// share of the way to the target `targetDistance` ahead, or to the ground (y = 0) where the view
// meets it nearer: no number of notches reaches either. Returns how far it moved (negative back).
float DollyCamera(ZelvarEngine::Transform& camera, float notches, float targetDistance);
// Turns the camera about `pivot` for a mouse movement of (dx, dy) pixels: about the world's up
// axis for dx and the camera's right axis for dy, turning its view with it.
void OrbitCamera(ZelvarEngine::Transform& camera, const ZelvarEngine::Vector3& pivot, float dx, float dy);
// Moves the camera back along its view until `entity` fills about half of it, looking at its
// position; returns the distance from the camera to the entity, the view's new target distance.
float FrameEntity(ZelvarEngine::PerspectiveCamera& camera, const ZelvarEngine::GameEntity& entity);
}  // namespace ZelvarEditor::GUI::QT
