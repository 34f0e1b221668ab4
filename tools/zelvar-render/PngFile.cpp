/*
 * Encodes a four-channel frame into a temporary file and renames that over the target; both
 * failure paths fill `error` and delete the temporary file.
 */
#include "PngFile.h"

#include <stb/stb_image_write.h>

#include <system_error>

namespace ZelvarRender
{
bool WritePng(const std::filesystem::path& file, const ZelvarEngine::Rendering::FramePixels& frame,
              std::string& error)
{
    std::filesystem::path temporary = file;
    // `shot.png` becomes `shot.png.partial` in the same folder, which keeps the rename within one
    // directory instead of moving data between file systems.
    temporary += ".partial";
    const int rowBytes = static_cast<int>(frame.width * 4);
    if (stbi_write_png(temporary.c_str(), static_cast<int>(frame.width), static_cast<int>(frame.height), 4,
                       frame.rgba.data(), rowBytes) == 0)
    {
        error = "cannot write " + temporary.string();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, file, renameError);
    if (renameError)
    {
        error = "cannot replace " + file.string() + ": " + renameError.message();
        std::filesystem::remove(temporary, renameError);
        return false;
    }
    return true;
}
}  // namespace ZelvarRender
