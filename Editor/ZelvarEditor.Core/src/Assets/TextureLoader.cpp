#include "Assets/TextureLoader.h"

#include "Files/AssetPaths.h"

#include <stb_image.h>

#include <vector>

namespace ZelvarEditor::Core
{
bool IsTextureFile(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".tga" ||
           extension == ".bmp";
}

std::shared_ptr<ZelvarEngine::Texture2D> LoadTexture(const std::filesystem::path& path,
                                                     const std::string& name, std::string& error)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, STBI_rgb_alpha);
    if (pixels == nullptr)
    {
        const char* reason = stbi_failure_reason();
        error = reason != nullptr ? reason : "unreadable image";
        return nullptr;
    }
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> data(pixels, pixels + size);
    stbi_image_free(pixels);
    return std::make_shared<ZelvarEngine::Texture2D>(std::move(data), static_cast<uint32_t>(width),
                                                     static_cast<uint32_t>(height),
                                                     ZelvarEngine::TextureFormat::R8G8B8A8, name);
}
}  // namespace ZelvarEditor::Core
