// The scenes the asset browser's thumbnails show: a material on the material preview's lit sphere,
// and a model's meshes seen from above and aside, framed to fill the picture.
#pragma once

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <memory>
#include <vector>

namespace ZelvarEditor::GUI::QT
{
std::shared_ptr<ZelvarEngine::Scene> MaterialThumbnailScene(
    std::shared_ptr<ZelvarEngine::Rendering::Material> material);

// Null when `meshes` hold no vertex.
std::shared_ptr<ZelvarEngine::Scene> ModelThumbnailScene(
    const std::vector<std::shared_ptr<ZelvarEngine::Mesh>>& meshes,
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& material);
}  // namespace ZelvarEditor::GUI::QT
