// Texture thumbnails of the asset browser by file path, so that painting neither reads metadata
// nor searches the registry. Forgotten whenever the disk or the registry's files change.
#pragma once

#include <ZelvarEditor/AssetRegistry.h>

#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
class ThumbnailCache
{
public:
    explicit ThumbnailCache(std::shared_ptr<Core::AssetRegistry> registry);

    // The texture of the asset file at `path` (its metadata's "uuid"), scaled to fit `side`
    // pixels; a null image when the texture is not loaded or cannot be shown.
    const QImage& Thumbnail(const QString& path, int side);
    void Clear() { m_thumbnails.clear(); }

private:
    QImage Load(const QString& path, int side) const;

    std::shared_ptr<Core::AssetRegistry> m_registry;
    QHash<QString, QImage> m_thumbnails;
};
}  // namespace ZelvarEditor::GUI::QT
