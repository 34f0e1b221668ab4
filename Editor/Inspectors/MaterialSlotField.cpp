#include "MaterialSlotField.h"

#include "SceneFieldBinding.h"

QMaterialField* CreateMaterialSlotField(QWidget* parent, const QString& label, int32_t programType,
                                        std::shared_ptr<ZelvarEngine::Rendering::Material>& slot)
{
    auto* field = new QMaterialField(parent, label, programType);
    BindMaterialField(*field, slot,
                      [&slot](const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
                      { slot = material; });
    return field;
}
