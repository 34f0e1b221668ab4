// The renderer's entry object: owns the device and hands out contexts and services.
#pragma once

#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Rendering/GPUAssetManager.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Rendering/ShaderRegistery.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ZelvarEngine::Rendering
{
class GPUDeviceManager
{
public:
    virtual bool Initialize() = 0;
    virtual std::shared_ptr<GraphicContext> CreateHybridContext(
        const std::shared_ptr<Platform::GraphicWindow>& window) = 0;
    virtual std::shared_ptr<GraphicContext> CreateRayTracingContext(
        const std::shared_ptr<Platform::GraphicWindow>& window) = 0;
    virtual std::shared_ptr<GraphicContext> CreateEditorGraphicContext(
        const std::shared_ptr<Platform::GraphicWindow>& window) = 0;
    virtual std::shared_ptr<GPUAssetManager> GetAssetManager() = 0;
    virtual std::shared_ptr<ShaderRegistery> GetShaderRegistery() = 0;
    virtual std::shared_ptr<MaterialFactory> CreateMaterialFactory() = 0;
    // The longest side, in pixels, of a 2D image (a texture or a frame) the device can hold.
    virtual uint32_t GetMaxImageSize() const = 0;
    // The device, its driver and the Vulkan version they offer, for people to read.
    virtual std::string GetDeviceDescription() const = 0;

protected:
    // The manager lives until the process ends and is never deleted through this interface.
    ~GPUDeviceManager() = default;
};

// Signature of the renderer library's C entry point: null when the device could not be
// initialised.
using CreateApplicationFunction = GPUDeviceManager* (*)();
}  // namespace ZelvarEngine::Rendering
