/*
 * Turns an image file into an RGBA8 texture. The whole file is read into memory, stb_image parses
 * only its header, and the size found there must pass two checks before the pixels are decoded
 * from the same bytes. Failures return null with the reason in `error`.
 */
#include "Assets/TextureLoader.h"

#include "Files/AssetPaths.h"

#include <ZelvarEngine/Platform/RegularFile.h>

#include <stb_image.h>

#include <algorithm>
#include <vector>

namespace ZelvarEditor::Core
{
namespace
{
// No supported format packs more pixels into a byte than a 1-bit PNG at deflate's best ratio
// (8 pixels a byte, about 1032 to 1); this bound is well above that.
constexpr uint64_t kMaxPixelsPerFileByte = 16384;

// The decoder's reason made readable: it may be empty or quote raw bytes of the file.
std::string DecoderFailure()
{
    std::string reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "";
    // Where char is signed, bytes from 0x80 up are negative and fall under the first test; where
    // it is unsigned the second catches them.
    std::replace_if(
        reason.begin(), reason.end(), [](char c) { return c < 0x20 || c > 0x7E; }, '?');
    return "the image data is corrupt or of an unsupported kind" +
           (reason.empty() ? "" : " (" + reason + ")");
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}
}  // namespace

bool IsTextureFile(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".tga" ||
           extension == ".bmp";
}

std::shared_ptr<ZelvarEngine::Texture2D> LoadTexture(const std::filesystem::path& path,
                                                     const std::string& name, uint32_t maxSide,
                                                     std::string& error)
{
    std::string bytes;
    if (!ZelvarEngine::Platform::ReadRegularFile(path, bytes, error))
    {
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes an int length, so a longer file is cut to its first INT32_MAX bytes instead
    // of wrapping to a negative number.
    const int length = static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX));
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0)
    {
        error = DecoderFailure();
        return nullptr;
    }
    // The sign tests come first, since a negative side would turn into a huge unsigned value.
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(std::max(width, height)) > maxSide)
    {
        error = "the image is " + SizeText(width, height) + " pixels; a texture side may be at most " +
                std::to_string(maxSide);
        return nullptr;
    }
    // A 100-byte file may claim up to 1638400 pixels: 1280x1280 just passes, 1281x1280 is refused.
    // The 64-bit product cannot overflow.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > bytes.size() * kMaxPixelsPerFileByte)
    {
        error = "the header claims " + SizeText(width, height) + " pixels, more than a file of " +
                std::to_string(bytes.size()) + " bytes can hold";
        return nullptr;
    }
    // Asking for four channels gives four bytes a pixel whatever the file stores; `channels` still
    // reports the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, STBI_rgb_alpha);
    if (pixels == nullptr)
    {
        error = DecoderFailure();
        return nullptr;
    }
    // A 2x3 image takes 24 bytes. They are copied because the decoder's buffer must go back
    // through stbi_image_free.
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> rgba(pixels, pixels + size);
    stbi_image_free(pixels);
    return std::make_shared<ZelvarEngine::Texture2D>(std::move(rgba), static_cast<uint32_t>(width),
                                                     static_cast<uint32_t>(height),
                                                     ZelvarEngine::TextureFormat::R8G8B8A8, name);
}
}  // namespace ZelvarEditor::Core
