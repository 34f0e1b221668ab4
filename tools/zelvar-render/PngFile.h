// Writes a read-back frame as a PNG file: to a temporary file beside the target first, then
// renamed over it, so that a failed write never leaves a truncated image.
#pragma once

#include <ZelvarEngine/Rendering/GraphicContext.h>

#include <filesystem>
#include <string>

namespace ZelvarRender
{
bool WritePng(const std::filesystem::path& file, const ZelvarEngine::Rendering::FramePixels& frame,
              std::string& error);
}  // namespace ZelvarRender
