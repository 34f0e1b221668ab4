/*
 * Finds a texture's picture through the uuid in the file's ".json" metadata, the first time its
 * path is asked for, and keeps it until Clear.
 */
#include "ThumbnailCache.h"

#include "TextureImage.h"

#include <ZelvarEngine/Serialization/SerializationStream.h>

namespace ZelvarEditor::GUI::QT
{
ThumbnailCache::ThumbnailCache(std::shared_ptr<Core::AssetRegistry> registry)
    : m_registry(std::move(registry))
{
}

// The path alone is the key, so `side` counts only on the first request for it.
const QImage& ThumbnailCache::Thumbnail(const QString& path, int side)
{
    auto found = m_thumbnails.find(path);
    if (found == m_thumbnails.end())
    {
        // Null images are stored as well, so a failed load is not repeated until Clear.
        found = m_thumbnails.insert(path, Load(path, side));
    }
    return *found;
}

QImage ThumbnailCache::Load(const QString& path, int side) const
{
    ZelvarEngine::SerializationStream metadata;
    if (!m_registry ||
        !metadata.LoadFromFile(std::filesystem::path((path + QStringLiteral(".json")).toStdU16String())))
    {
        return {};
    }
    const auto texture = m_registry->GetTexture(metadata.GetGuid("uuid"));
    if (!texture)
    {
        return {};
    }
    const QImage image = TexturePicture(m_registry.get(), texture);
    // The proportions are kept: 1024 x 512 at side 128 becomes 128 x 64.
    return image.isNull() ? image : image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
}  // namespace ZelvarEditor::GUI::QT
