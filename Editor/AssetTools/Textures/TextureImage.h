// A texture's pixels as a Qt image, for thumbnails and the texture inspector.
#pragma once

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEngine/Assets/Texture2D.h>

#include <QImage>
#include <QString>

namespace ZelvarEditor::GUI::QT
{
// The name of the pixel layout the preview reads a texture's format as ("RGBA32" for 8-bit
// RGBA, "ARGB32" for 8-bit BGRA), or an empty string for a format it cannot show.
QString TextureFormatName(const ZelvarEngine::Texture2D& texture);

// A deep copy of the texture's pixels. A null image when the format is unknown or the pixel
// data is not width x height x 4 bytes; `error` then says why.
QImage TextureToImage(const ZelvarEngine::Texture2D& texture, QString* error = nullptr);

// The picture of a texture the device may already hold alone, read through the registry
// (`AssetRegistry::DecodeTexturePicture`), or from the texture itself without a registry.
QImage TexturePicture(const Core::AssetRegistry* registry,
                      const std::shared_ptr<ZelvarEngine::Texture2D>& texture, QString* error = nullptr);
}  // namespace ZelvarEditor::GUI::QT
