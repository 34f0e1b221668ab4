#include "MaterialSlotField.h"

#include "SceneEdit.h"

#include <QSignalBlocker>

QMaterialField* CreateMaterialSlotField(QWidget* parent, const QString& label, int32_t programType,
                                        std::shared_ptr<ZelvarEngine::Rendering::Material>& slot)
{
    auto* field = new QMaterialField(parent, label, programType);
    {
        const QSignalBlocker blocker(field);
        field->SetValue(slot);
    }
    QObject::connect(field, &QMaterialField::ValueChanged, field,
                     [&slot](const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
                     {
                         slot = material;
                         ZelvarEditor::GUI::QT::ShowSceneEdit();
                     });
    return field;
}
