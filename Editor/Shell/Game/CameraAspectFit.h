// Fits a scene's perspective camera to the shape of the window drawing with it, for as long as
// the fit lives, and then gives the camera back its own aspect: a game window never shows a
// stretched picture, and the scene (what it saves, what a run's undo step compares) keeps its lens.
#pragma once

#include <ZelvarEngine/Math/Camera.h>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
class CameraAspectFit
{
public:
    // Nothing is changed for a camera that is not a perspective one.
    CameraAspectFit(const std::shared_ptr<ZelvarEngine::Camera>& camera, float aspect);
    ~CameraAspectFit();
    CameraAspectFit(const CameraAspectFit&) = delete;
    CameraAspectFit& operator=(const CameraAspectFit&) = delete;

private:
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> m_camera;
    float m_ownAspect = 1.0f;
};
}  // namespace ZelvarEditor::GUI::QT
