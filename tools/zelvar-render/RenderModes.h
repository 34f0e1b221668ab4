// The contexts zelvar-render can draw a scene with, by their --mode name. A mode is one row of
// the table in RenderModes.cpp: the context it creates and whose camera it looks through.
#pragma once

#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Rendering/GPUDeviceManager.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>

#include <memory>
#include <string>
#include <string_view>

namespace ZelvarRender
{
struct RenderMode
{
    using CreateContext = std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> (*)(
        ZelvarEngine::Rendering::GPUDeviceManager& device,
        const std::shared_ptr<ZelvarEngine::Platform::GraphicWindow>& window);

    std::string_view name;
    CreateContext createContext;
    // The editor's camera and preview material, as the scene view shows the scene; otherwise the
    // scene's own camera and materials, as the game window shows it.
    bool editorPreview;
};

// Null when no mode has that name.
const RenderMode* FindRenderMode(std::string_view name);
// Every mode's name, in the table's order, between separators: "editor|hybrid|raytracing".
std::string RenderModeNames(std::string_view separator);
}  // namespace ZelvarRender
