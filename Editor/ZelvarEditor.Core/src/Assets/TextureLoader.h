// Reads image files (PNG, JPEG, TGA, BMP) into RGBA8 textures.
#pragma once

#include <ZelvarEngine/Assets/Texture2D.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ZelvarEditor::Core
{
// The largest texture side when no device says otherwise (the common desktop limit).
inline constexpr uint32_t kDefaultMaxTextureSide = 16384;

bool IsTextureFile(const std::filesystem::path& path);
// The image as an R8G8B8A8 texture named `name`; null with `error` set when it cannot be read.
// The size the header gives is checked before any pixel is decoded: a side above `maxSide`, or
// more pixels than a file of this length can encode, is refused.
std::shared_ptr<ZelvarEngine::Texture2D> LoadTexture(const std::filesystem::path& path,
                                                     const std::string& name, uint32_t maxSide,
                                                     std::string& error);
}  // namespace ZelvarEditor::Core
