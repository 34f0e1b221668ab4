/*
 * Registers one shared factory under each image extension; every call of it builds a new,
 * parentless texture inspector from the request's metadata and path.
 */
#include "TextureInspectors.h"

#include "TextureInspecterWidget.h"

namespace ZelvarEditor::GUI::QT
{
void AddTextureInspectors(AssetInspectorTable& table)
{
    const AssetInspectorFactory factory = [](const AssetInspectorRequest& request) -> QWidget*
    { return new TextureInspecterWidget(nullptr, request.metadata, request.path); };
    for (const char* extension : {".png", ".jpg", ".jpeg"})
    {
        table[extension] = factory;
    }
}
}  // namespace ZelvarEditor::GUI::QT
