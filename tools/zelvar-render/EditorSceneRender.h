// Renders a project's scene offscreen, in editor mode the way the editor's scene view shows it
// (editor camera, preview material, editor context), in hybrid mode through the hybrid context
// from the scene's own camera; prints each frame's time and the median, and writes the last
// frame as a PNG file.
#pragma once

#include "RenderOptions.h"

#include <filesystem>

namespace ZelvarRender
{
// `programFolder` holds the renderer library and the editor's shaders. Returns the exit code:
// 0 on success, 1 when the project, scene, device, rendering or output fails.
int RenderEditorScene(const RenderOptions& options, const std::filesystem::path& programFolder);
}  // namespace ZelvarRender
