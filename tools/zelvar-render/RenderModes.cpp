/*
 * Maps a mode name to the function that creates its graphic context and to a flag for the editor's
 * camera and material. Lookup and name list walk the same constant table, so a new row shows up in
 * both.
 */
#include "RenderModes.h"

#include <array>

namespace ZelvarRender
{
namespace
{
using ZelvarEngine::Platform::GraphicWindow;
using ZelvarEngine::Rendering::GPUDeviceManager;

// The lambdas capture nothing, which lets them convert to the plain function pointer a row stores.
const std::array kModes{
    RenderMode{"editor",
               [](GPUDeviceManager& device, const std::shared_ptr<GraphicWindow>& window)
               { return device.CreateEditorGraphicContext(window); },
               true},
    RenderMode{"hybrid",
               [](GPUDeviceManager& device, const std::shared_ptr<GraphicWindow>& window)
               { return device.CreateHybridContext(window); },
               false},
    RenderMode{"raytracing",
               [](GPUDeviceManager& device, const std::shared_ptr<GraphicWindow>& window)
               { return device.CreateRayTracingContext(window); },
               false},
};
}  // namespace

const RenderMode* FindRenderMode(std::string_view name)
{
    for (const RenderMode& mode : kModes)
    {
        if (mode.name == name)
        {
            // Points into the table, which lives as long as the program, so callers may keep it.
            return &mode;
        }
    }
    return nullptr;
}

std::string RenderModeNames(std::string_view separator)
{
    std::string names;
    for (const RenderMode& mode : kModes)
    {
        names += (names.empty() ? "" : std::string(separator)) + std::string(mode.name);
    }
    return names;
}
}  // namespace ZelvarRender
