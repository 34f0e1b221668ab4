// Registers the material inspector for material files.
#pragma once

#include "AssetInspectorTable.h"

namespace ZelvarEditor::GUI::QT
{
// Adds the material inspector under ".zmat".
void AddMaterialInspectors(AssetInspectorTable& table);
}  // namespace ZelvarEditor::GUI::QT
