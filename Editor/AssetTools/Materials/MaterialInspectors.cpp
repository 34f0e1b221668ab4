/*
 * Stores a factory that builds a new parentless inspector per request, so its caller must give the
 * widget an owner.
 */
#include "MaterialInspectors.h"

#include "MaterialInspecterWidget.h"

namespace ZelvarEditor::GUI::QT
{
void AddMaterialInspectors(AssetInspectorTable& table)
{
    table[".zmat"] = [](const AssetInspectorRequest& request) -> QWidget*
    { return new MaterialInspecterWidget(nullptr, request.metadata, request.path); };
}
}  // namespace ZelvarEditor::GUI::QT
