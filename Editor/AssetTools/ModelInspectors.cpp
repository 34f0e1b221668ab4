/*
 * One shared factory serves all the model file extensions here; it builds an inspector and ties
 * its updates to the engine. On an update the settings go first to the request's callback and only
 * then does the engine process asset changes, so the new import works from the settings just
 * handed over.
 */
#include "ModelInspectors.h"

#include "Model3DInspecterWidget.h"

#include <ZelvarEditor/EngineApplication.h>

namespace ZelvarEditor::GUI::QT
{
void AddModelInspectors(AssetInspectorTable& table)
{
    const AssetInspectorFactory factory = [](const AssetInspectorRequest& request) -> QWidget*
    {
        auto* inspector = new Model3DInspecterWidget(nullptr, request.metadata);
        // The inspector is also the context object, so the connection ends with it. The lambda
        // copies the callback because the request is only a reference.
        QObject::connect(
            inspector, &Model3DInspecterWidget::PropertyUpdated, inspector,
            [changed = request.metadataChanged](ZelvarEngine::SerializationStream* stream)
            {
                if (!changed)
                {
                    return;
                }
                changed(*stream);
                // The saved settings are newer than the imported meshes: the core
                // imports the model again into the same mesh assets.
                if (Core::EngineApplication* application = Core::EngineApplication::m_appInstance)
                {
                    application->ProcessAssetChanges();
                }
            });
        return inspector;
    };
    for (const char* extension : {".fbx", ".gltf", ".glb", ".obj"})
    {
        table[extension] = factory;
    }
}
}  // namespace ZelvarEditor::GUI::QT
