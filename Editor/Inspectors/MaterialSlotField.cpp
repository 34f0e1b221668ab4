/*
 * Binds the field with empty edit data and a setter that captures the slot by reference, assigning
 * each choice directly to it.
 */
#include "MaterialSlotField.h"

#include "SceneFieldBinding.h"

void BindMaterialSlotField(QMaterialField& field, std::shared_ptr<ZelvarEngine::Rendering::Material>& slot)
{
    BindMaterialField({}, field, slot,
                      [&slot](const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
                      { slot = material; });
}
