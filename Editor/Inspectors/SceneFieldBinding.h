// Binds a property field to a value of the open scene: the field shows the value without
// announcing it (so showing never rewrites or rounds the value), and every edit is written
// through `write` and then marks the scene changed and asks for a render.
#pragma once

#include "QColorField.h"
#include "QFloatField.h"
#include "QMaterialField.h"
#include "QMeshField.h"
#include "QVector3Field.h"

#include <functional>

void BindFloatField(QFloatField& field, float value, std::function<void(float)> write);
void BindVectorField(QVector3Field& field, const ZelvarEngine::Vector3& value,
                     std::function<void(const ZelvarEngine::Vector3&)> write);
void BindColorField(QColorField& field, const ZelvarEngine::Color& value,
                    std::function<void(const ZelvarEngine::Color&)> write);
void BindMaterialField(QMaterialField& field, std::shared_ptr<ZelvarEngine::Rendering::Material> value,
                       std::function<void(const std::shared_ptr<ZelvarEngine::Rendering::Material>&)> write);
void BindMeshField(QMeshField& field, std::shared_ptr<ZelvarEngine::Mesh> value,
                   std::function<void(const std::shared_ptr<ZelvarEngine::Mesh>&)> write);
