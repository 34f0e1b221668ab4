// The scene a material preview draws: a lit sphere wearing the material before a grey background,
// seen from a fixed camera.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Renderer.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
struct MaterialPreviewScene
{
    std::shared_ptr<ZelvarEngine::Scene> scene;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera;
    // The sphere's renderer: its material is the one previewed.
    std::shared_ptr<ZelvarEngine::MeshRenderer> renderer;
};

// A camera at (0, 0, 7) turned to the origin, a sphere of radius 2.5 at the origin with
// `material`, one white directional light from (-2, 0, -2).
MaterialPreviewScene BuildPreviewScene(float aspect,
                                       std::shared_ptr<ZelvarEngine::Rendering::Material> material);
}  // namespace ZelvarEditor::GUI::QT
