// What kind of asset a file of the browser is, by its suffix: the browser picks icons and
// thumbnails and filters the grid by it.
#pragma once

#include <QString>

namespace ZelvarEditor::GUI::QT
{
enum class AssetKind
{
    Other,
    Material,
    Shader,
    Texture,
    Model,
    Scene,
};

// The kind of a file whose suffix is `suffix` (without the dot, in any case).
AssetKind KindOfSuffix(const QString& suffix);
}  // namespace ZelvarEditor::GUI::QT
