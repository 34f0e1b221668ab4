// Reads image files (PNG, JPEG, TGA, BMP) into RGBA8 textures.
#pragma once

#include <ZelvarEngine/Assets/Texture2D.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ZelvarEditor::Core
{
bool IsTextureFile(const std::filesystem::path& path);
// The image as an R8G8B8A8 texture named `name`; null with `error` set when it cannot be read.
std::shared_ptr<ZelvarEngine::Texture2D> LoadTexture(const std::filesystem::path& path,
                                                     const std::string& name, std::string& error);
}  // namespace ZelvarEditor::Core
