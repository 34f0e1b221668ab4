// One window's renderer: prepares a scene once, then draws it frame by frame.
#pragma once

#include <ZelvarEngine/Rendering/OverlayLines.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZelvarEngine
{
class Scene;
}

namespace ZelvarEngine::Rendering
{
class GPUAssetManager;
class ShaderRegistery;

// The last presented frame, copied to host memory: width x height RGBA8 pixels, rows top to bottom.
struct FramePixels
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

class GraphicContext
{
public:
    // Draws one frame; the frame is complete when this returns. Returns a Vulkan result code.
    virtual int Render() = 0;
    virtual void WaitIdle() = 0;
    virtual void SetAssetManager(const std::shared_ptr<GPUAssetManager>& assetManager) = 0;
    virtual void SetShaderRegistery(const std::shared_ptr<ShaderRegistery>& registry) = 0;
    virtual bool PrepareScene(const std::shared_ptr<Scene>& scene) = 0;
    // The new size is taken from the window surface; the arguments are hints.
    virtual void Resize(uint32_t width, uint32_t height) = 0;
    virtual void ReleaseSurface() = 0;
    // Copies the last presented frame back to host memory; false when no frame was presented.
    virtual bool ReadLastFrame(FramePixels& pixels) = 0;
    // Lines drawn over the scene from the next frame on, replacing the previous ones. Only the
    // editor's scene view draws them; other contexts ignore them.
    virtual void SetOverlayLines(OverlayLines lines) { static_cast<void>(lines); }

    virtual ~GraphicContext() = default;
};
}  // namespace ZelvarEngine::Rendering
