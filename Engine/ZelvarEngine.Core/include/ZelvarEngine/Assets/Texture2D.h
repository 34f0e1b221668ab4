// A 2D texture: its size and format, its decoded pixels until the device holds its own copy, and
// the GPU handle the renderer attaches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine
{
namespace Rendering
{
class GPUTexture2DController;
}

// Pixel format codes shared with the renderer's format table.
enum class TextureFormat : int32_t
{
    Undefined = 0,
    R8G8B8A8 = 1,
    B8G8R8A8 = 2,
};

class Texture2D
{
public:
    // Throws std::invalid_argument when a known 4-byte format's pixel count does not
    // match width x height x 4.
    Texture2D(std::vector<uint8_t> pixels, uint32_t width, uint32_t height, TextureFormat format,
              std::string name = {});

    // Empty once ReleasePixels has run; width, height and format stay.
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    const uint8_t* GetData() const { return m_pixels.data(); }
    uint64_t GetByteSize() const { return m_pixels.size(); }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    TextureFormat GetFormat() const { return m_format; }
    int32_t GetFormatCode() const { return static_cast<int32_t>(m_format); }
    const std::string& GetName() const { return m_name; }

    const std::shared_ptr<Rendering::GPUTexture2DController>& GetGPUHandle() const { return m_gpuHandle; }
    void SetGPUHandle(std::shared_ptr<Rendering::GPUTexture2DController> handle)
    {
        m_gpuHandle = std::move(handle);
    }
    void Release() { m_gpuHandle.reset(); }
    // Frees the decoded pixels (the device's copy is the one that is drawn); a tool that shows
    // the picture decodes its file again.
    void ReleasePixels() { std::vector<uint8_t>().swap(m_pixels); }

private:
    std::vector<uint8_t> m_pixels;
    uint32_t m_width;
    uint32_t m_height;
    TextureFormat m_format;
    std::string m_name;
    std::shared_ptr<Rendering::GPUTexture2DController> m_gpuHandle;
};
}  // namespace ZelvarEngine
