// A material field bound to a material slot of a scene object: it shows the slot's material
// without writing it back, and a choice goes into the slot and marks the scene changed.
#pragma once

#include "QMaterialField.h"

// `slot` must outlive the field (its owner is kept by the field's parent widget).
void BindMaterialSlotField(QMaterialField& field, std::shared_ptr<ZelvarEngine::Rendering::Material>& slot);
