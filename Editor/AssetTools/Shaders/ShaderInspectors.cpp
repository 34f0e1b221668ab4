/*
 * Fills the inspector table with one shared factory for shader files; each inspector it builds
 * passes its rewritten "data" object on to the request's dataChanged callback.
 */
#include "ShaderInspectors.h"

#include "ShaderInspecterWidget.h"

namespace ZelvarEditor::GUI::QT
{
void AddShaderInspectors(AssetInspectorTable& table)
{
    const AssetInspectorFactory factory = [](const AssetInspectorRequest& request) -> QWidget*
    {
        // Without metadata the inspector gets a default Guid in place of the shader's own.
        const ZelvarEngine::Guid shader =
            request.metadata ? request.metadata->GetGuid("uuid") : ZelvarEngine::Guid();
        auto* inspector = new ShaderInspecterWidget(nullptr, request.data, shader, request.path);
        // The callback is captured by value because the connection outlasts the request, which is
        // only a reference during the factory call.
        QObject::connect(inspector, &ShaderInspecterWidget::PropertyUpdates, inspector,
                         [changed = request.dataChanged](ZelvarEngine::SerializationStream* stream)
                         {
                             if (changed)
                             {
                                 changed(*stream);
                             }
                         });
        return inspector;
    };
    for (const char* extension : {".hlsl", ".glsl"})
    {
        table[extension] = factory;
    }
}
}  // namespace ZelvarEditor::GUI::QT
