/*
 * Swaps in the given aspect on construction and puts the camera's own back on destruction, so the
 * object's scope must enclose the drawing.
 */
#include "CameraAspectFit.h"

namespace ZelvarEditor::GUI::QT
{
CameraAspectFit::CameraAspectFit(const std::shared_ptr<ZelvarEngine::Camera>& camera, float aspect)
    : m_camera(std::dynamic_pointer_cast<ZelvarEngine::PerspectiveCamera>(camera))
{
    // The cast leaves null for a missing or non-perspective camera.
    if (m_camera)
    {
        m_ownAspect = m_camera->GetAspect();
        m_camera->ChangeAspect(aspect);
    }
}

CameraAspectFit::~CameraAspectFit()
{
    if (m_camera)
    {
        m_camera->ChangeAspect(m_ownAspect);
    }
}
}  // namespace ZelvarEditor::GUI::QT
