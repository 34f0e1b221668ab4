#include "ModelInspectors.h"

#include "AssetChanges.h"
#include "Model3DInspecterWidget.h"

namespace ZelvarEditor::GUI::QT
{
void AddModelInspectors(AssetInspectorTable& table)
{
    const AssetInspectorFactory factory = [](const AssetInspectorRequest& request) -> QWidget*
    {
        auto* inspector = new Model3DInspecterWidget(nullptr, request.metadata, request.path);
        QObject::connect(inspector, &Model3DInspecterWidget::PropertyUpdated, inspector,
                         [inspector, changed = request.metadataChanged,
                          label = QStringLiteral("Re-importing %1...")
                                      .arg(QString::fromStdString(request.path.filename().string()))](
                             ZelvarEngine::SerializationStream* stream)
                         {
                             if (!changed)
                             {
                                 return;
                             }
                             changed(*stream);
                             // The saved settings are newer than the imported meshes: the core
                             // imports the model again into the same mesh assets, on a worker
                             // thread while the window goes on.
                             ApplyAssetChanges(inspector, label);
                         });
        return inspector;
    };
    for (const char* extension : {".fbx", ".gltf", ".glb", ".obj"})
    {
        table[extension] = factory;
    }
}
}  // namespace ZelvarEditor::GUI::QT
