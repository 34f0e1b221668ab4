/*
 * Takes over a texture's pixels and refuses a buffer whose size does not match its dimensions, for
 * the two four-byte formats only.
 */
#include <ZelvarEngine/Assets/Texture2D.h>

#include <stdexcept>

namespace ZelvarEngine
{
Texture2D::Texture2D(std::vector<uint8_t> pixels, uint32_t width, uint32_t height, TextureFormat format,
                     std::string name)
    : m_pixels(std::move(pixels)), m_width(width), m_height(height), m_format(format), m_name(std::move(name))
{
    if (format == TextureFormat::R8G8B8A8 || format == TextureFormat::B8G8R8A8)
    {
        // Widened before multiplying so large dimensions do not wrap at 32 bits; 2x2 expects 16
        // bytes. The checks read the members because the parameters have already been moved from.
        const uint64_t expected = static_cast<uint64_t>(width) * height * 4;
        if (m_pixels.size() != expected)
        {
            throw std::invalid_argument("Texture2D \"" + m_name + "\": " + std::to_string(m_pixels.size()) +
                                        " bytes of pixels for " + std::to_string(width) + "x" +
                                        std::to_string(height) + " RGBA, expected " +
                                        std::to_string(expected));
        }
    }
}
}  // namespace ZelvarEngine
