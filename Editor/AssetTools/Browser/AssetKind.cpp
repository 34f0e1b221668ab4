/*
 * Maps a suffix to a kind by comparing its lower-case form with fixed lists, so "PNG" and "png"
 * both give Texture. A suffix in none of them, including an empty one, gives Other.
 */
#include "AssetKind.h"

#include <QStringList>

namespace ZelvarEditor::GUI::QT
{
AssetKind KindOfSuffix(const QString& suffix)
{
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("zmat"))
    {
        return AssetKind::Material;
    }
    if (lower == QLatin1String("zscene"))
    {
        return AssetKind::Scene;
    }
    if (QStringList{"hlsl", "hlsli", "glsl"}.contains(lower))
    {
        return AssetKind::Shader;
    }
    if (QStringList{"png", "jpeg", "jpg"}.contains(lower))
    {
        return AssetKind::Texture;
    }
    if (QStringList{"fbx", "obj", "gltf", "glb"}.contains(lower))
    {
        return AssetKind::Model;
    }
    return AssetKind::Other;
}
}  // namespace ZelvarEditor::GUI::QT
