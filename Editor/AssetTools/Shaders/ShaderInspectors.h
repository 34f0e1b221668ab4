// Registers the shader inspector for the shader files the editor core compiles.
#pragma once

#include "AssetInspectorTable.h"

namespace ZelvarEditor::GUI::QT
{
// Adds the shader inspector under ".hlsl" and ".glsl" (ray-tracing shaders).
void AddShaderInspectors(AssetInspectorTable& table);
}  // namespace ZelvarEditor::GUI::QT
