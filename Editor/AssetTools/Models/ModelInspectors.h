// Registers the model inspector for the model files the editor core imports.
#pragma once

#include "AssetInspectorTable.h"

namespace ZelvarEditor::GUI::QT
{
// Adds the model inspector under ".fbx", ".gltf", ".glb" and ".obj".
void AddModelInspectors(AssetInspectorTable& table);
}  // namespace ZelvarEditor::GUI::QT
