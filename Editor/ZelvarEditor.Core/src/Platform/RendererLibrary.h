// Loads the renderer's shared library at run time and creates its device manager.
#pragma once

#include <ZelvarEngine/Rendering/GPUDeviceManager.h>

#include <filesystem>

namespace ZelvarEditor::Core
{
class RendererLibrary
{
public:
    // Loads the renderer library (kRendererLibraryFile) from `folder` and calls its entry point.
    // Logs an error and returns null when the library or its entry point is missing or the
    // device could not be created. The library stays loaded and the device manager alive
    // until the process ends; later calls for the same folder return the same manager.
    static ZelvarEngine::Rendering::GPUDeviceManager* LoadVulkanRenderer(const std::filesystem::path& folder);
};
}  // namespace ZelvarEditor::Core
