// Draws the small scenes of the asset browser's thumbnails (a material on a sphere, a model's
// meshes) offscreen, with one hybrid context of its own that every thumbnail reuses, and reads
// each frame back as an image.
#pragma once

#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Rendering/GPUDeviceManager.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QImage>

#include <memory>
#include <string>

namespace ZelvarEditor::GUI::QT
{
class ThumbnailRenderer
{
public:
    // Frames are `side` x `side` pixels.
    ThumbnailRenderer(ZelvarEngine::Rendering::GPUDeviceManager& device, int side);
    ~ThumbnailRenderer();
    ThumbnailRenderer(const ThumbnailRenderer&) = delete;
    ThumbnailRenderer& operator=(const ThumbnailRenderer&) = delete;

    // One frame of `scene`; a null image, with `error` set, when the renderer cannot draw it.
    QImage Render(const std::shared_ptr<ZelvarEngine::Scene>& scene, std::string& error);

private:
    ZelvarEngine::Rendering::GPUDeviceManager& m_device;
    std::shared_ptr<ZelvarEngine::Platform::GraphicWindow> m_window;
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> m_context;
};
}  // namespace ZelvarEditor::GUI::QT
