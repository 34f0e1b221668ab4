// Renders a project's scene offscreen through the context of the chosen mode (the editor mode as
// the scene view shows it, the others from the scene's own camera), prints each frame's time and
// the median, and writes the last frame as a PNG file.
#pragma once

#include "RenderOptions.h"

#include <filesystem>

namespace ZelvarRender
{
// `programFolder` holds the renderer library and the editor's shaders. Returns the exit code:
// 0 on success, 1 when the project, scene, device, rendering or output fails.
int RenderScene(const RenderOptions& options, const std::filesystem::path& programFolder);
}  // namespace ZelvarRender
