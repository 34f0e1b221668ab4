// How the scene view's mouse and keys move its editor camera beyond the steering every view
// shares (CameraControls.h): panning and framing an entity.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Scene/GameEntity.h>

namespace ZelvarEditor::GUI::QT
{
// Slides the camera sideways and up so that the scene follows a mouse movement of (dx, dy) pixels.
void PanCamera(ZelvarEngine::Transform& camera, float dx, float dy);
// Moves the camera back along its view until `entity` fills about half of it, looking at its
// position; returns the distance from the camera to the entity, the view's new target distance.
float FrameEntity(ZelvarEngine::PerspectiveCamera& camera, const ZelvarEngine::GameEntity& entity);
}  // namespace ZelvarEditor::GUI::QT
