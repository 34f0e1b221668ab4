#include "SceneFieldBinding.h"

#include "SceneEdit.h"

#include <QSignalBlocker>

namespace
{
template <class Field, class Value, class Show>
void Bind(Field& field, const Value& value, Show show, std::function<void(const Value&)> write)
{
    {
        const QSignalBlocker blocker(field);
        show(field, value);
    }
    QObject::connect(&field, &Field::ValueChanged, &field,
                     [write = std::move(write)](const Value& edited)
                     {
                         write(edited);
                         ZelvarEditor::GUI::QT::ShowSceneEdit();
                     });
}
}  // namespace

void BindFloatField(QFloatField& field, float value, std::function<void(float)> write)
{
    Bind<QFloatField, float>(
        field, value, [](QFloatField& shown, float number) { shown.setValue(number); },
        [write = std::move(write)](const float& number) { write(number); });
}

void BindVectorField(QVector3Field& field, const ZelvarEngine::Vector3& value,
                     std::function<void(const ZelvarEngine::Vector3&)> write)
{
    Bind<QVector3Field, ZelvarEngine::Vector3>(
        field, value,
        [](QVector3Field& shown, const ZelvarEngine::Vector3& vector) { shown.SetValue(vector); },
        std::move(write));
}

void BindColorField(QColorField& field, const ZelvarEngine::Color& value,
                    std::function<void(const ZelvarEngine::Color&)> write)
{
    Bind<QColorField, ZelvarEngine::Color>(
        field, value, [](QColorField& shown, const ZelvarEngine::Color& color) { shown.SetValue(color); },
        std::move(write));
}

void BindMaterialField(QMaterialField& field, std::shared_ptr<ZelvarEngine::Rendering::Material> value,
                       std::function<void(const std::shared_ptr<ZelvarEngine::Rendering::Material>&)> write)
{
    Bind<QMaterialField, std::shared_ptr<ZelvarEngine::Rendering::Material>>(
        field, value,
        [](QMaterialField& shown, const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
        { shown.SetValue(material); },
        std::move(write));
}

void BindMeshField(QMeshField& field, std::shared_ptr<ZelvarEngine::Mesh> value,
                   std::function<void(const std::shared_ptr<ZelvarEngine::Mesh>&)> write)
{
    Bind<QMeshField, std::shared_ptr<ZelvarEngine::Mesh>>(
        field, value,
        [](QMeshField& shown, const std::shared_ptr<ZelvarEngine::Mesh>& mesh) { shown.SetValue(mesh); },
        std::move(write));
}
