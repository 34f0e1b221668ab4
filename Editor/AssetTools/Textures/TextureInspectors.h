// Registers the texture inspector for the image files the asset registry loads as textures.
#pragma once

#include "AssetInspectorTable.h"

namespace ZelvarEditor::GUI::QT
{
// Adds the texture inspector under ".png", ".jpg" and ".jpeg".
void AddTextureInspectors(AssetInspectorTable& table);
}  // namespace ZelvarEditor::GUI::QT
