/*
 * Turns textures of two 8-bit, four-channel layouts into QImages that own their pixels.
 * ImageFormat decides which layouts are supported, and both the format name and the conversion
 * rely on it, so a new layout must be added there and in TextureFormatName. TexturePicture first
 * has the registry decode the picture, then uses the same conversion.
 */
#include "TextureImage.h"

#include <cstdint>

namespace ZelvarEditor::GUI::QT
{
namespace
{
QImage::Format ImageFormat(const ZelvarEngine::Texture2D& texture)
{
    switch (texture.GetFormat())
    {
        case ZelvarEngine::TextureFormat::R8G8B8A8:
            return QImage::Format_RGBA8888;
        case ZelvarEngine::TextureFormat::B8G8R8A8:
            // Qt's 32-bit ARGB lies in memory as B, G, R, A on little-endian machines.
            return QImage::Format_ARGB32;
        default:
            return QImage::Format_Invalid;
    }
}
}  // namespace

QString TextureFormatName(const ZelvarEngine::Texture2D& texture)
{
    switch (ImageFormat(texture))
    {
        case QImage::Format_RGBA8888:
            return QStringLiteral("RGBA32");
        case QImage::Format_ARGB32:
            return QStringLiteral("ARGB32");
        default:
            return {};
    }
}

QImage TextureToImage(const ZelvarEngine::Texture2D& texture, QString* error)
{
    const auto fail = [error](const QString& reason)
    {
        if (error)
        {
            *error = reason;
        }
        return QImage();
    };
    const QImage::Format format = ImageFormat(texture);
    if (format == QImage::Format_Invalid)
    {
        return fail(QStringLiteral("unknown pixel format %1").arg(texture.GetFormatCode()));
    }
    // Widened to 64 bits before multiplying: 65536 x 65536 x 4 is 17179869184, which would wrap to
    // 0 in 32 bits.
    const uint64_t expected = uint64_t{texture.GetWidth()} * texture.GetHeight() * 4;
    if (texture.GetWidth() == 0 || texture.GetHeight() == 0 || texture.GetByteSize() != expected)
    {
        return fail(QStringLiteral("%1 bytes of pixel data for %2 x %3 pixels of 4 bytes")
                        .arg(texture.GetByteSize())
                        .arg(texture.GetWidth())
                        .arg(texture.GetHeight()));
    }
    // This image only borrows the texture's memory, with rows of width x 4 bytes and no padding;
    // the size check above ensures that every row lies inside the data.
    const QImage wrapped(texture.GetData(), static_cast<int>(texture.GetWidth()),
                         static_cast<int>(texture.GetHeight()), static_cast<int>(texture.GetWidth() * 4),
                         format);
    return wrapped.copy();
}

QImage TexturePicture(const Core::AssetRegistry* registry,
                      const std::shared_ptr<ZelvarEngine::Texture2D>& texture, QString* error)
{
    // A null texture gives a null image and leaves `error` untouched.
    if (registry == nullptr || texture == nullptr)
    {
        return texture ? TextureToImage(*texture, error) : QImage();
    }
    std::string reason;
    const auto picture = registry->DecodeTexturePicture(texture, reason);
    if (picture == nullptr)
    {
        if (error)
        {
            *error = QString::fromStdString(reason);
        }
        return {};
    }
    // The decoded picture may be released on return, which the deep copy allows.
    return TextureToImage(*picture, error);
}
}  // namespace ZelvarEditor::GUI::QT
