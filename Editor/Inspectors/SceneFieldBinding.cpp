/*
 * Puts one template behind the typed Bind functions: it shows the initial value, remembers it, and
 * turns each ValueChanged of the field into a step. The remembered value becomes the step's value
 * before, and the edit number decides which steps merge. The wrappers supply the label, the way
 * the field shows a value and the function that writes it.
 */
#include "SceneFieldBinding.h"

#include <QSignalBlocker>

#include <utility>

using ZelvarEditor::GUI::QT::ValueEditCommand;

namespace
{
// The field is both sender and context of the connections, so they end with it. Steps already on
// the stack hold their own copies of `write`.
template <class Field, class Value, class Show>
void Bind(const FieldEdits& edits, Field& field, const QString& label, const Value& value, Show show,
          std::function<void(const Value&)> write)
{
    {
        // Silences whatever already listens to the field; the connection below does not exist yet.
        const QSignalBlocker blocker(field);
        show(field, value);
    }
    // The value the field shows and the field edit its next change belongs to. A panel shows the
    // scene anew after any step but the ones its fields push, so the shown value stays true.
    struct Shown
    {
        Value value;
        int edit = ValueEditCommand::NewEdit();
    };
    // Shared because the change handler and the EditFinished handler must see the same edit number
    // after this function has returned.
    auto shown = std::make_shared<Shown>(Shown{value});
    QObject::connect(
        &field, &Field::ValueChanged, &field,
        [edits, shown, text = FieldEditText(edits, label), write = std::move(write)](const Value& edited)
        {
            // The exchange hands over the value shown so far and stores the new one. Dragging from
            // 1 over 2 to 3 gives the changes 1 to 2 and 2 to 3; with one edit number they merge
            // into a step that undoes to 1.
            WriteFieldEdit<Value>(edits, text, std::exchange(shown->value, edited), edited, write,
                                  shown->edit);
            if constexpr (!requires { &Field::EditFinished; })
            {
                shown->edit = ValueEditCommand::NewEdit();  // every choice is a step of its own
            }
        });
    // The number moves on when an edit ends, so the next change cannot merge into the finished
    // step, even if it comes from the same field.
    if constexpr (requires { &Field::EditFinished; })
    {
        QObject::connect(&field, &Field::EditFinished, &field,
                         [shown] { shown->edit = ValueEditCommand::NewEdit(); });
    }
}
}  // namespace

QString FieldEditText(const FieldEdits& edits, const QString& label)
{
    // The two-argument form fills both places in one pass, so a "%2" inside a label is kept as
    // text and not replaced by the owner.
    return QStringLiteral("Edit %1 of %2").arg(label, edits.owner);
}

void BindFloatField(const FieldEdits& edits, QFloatField& field, float value,
                    std::function<void(float)> write)
{
    Bind<QFloatField, float>(
        edits, field, field.labelText(), value,
        [](QFloatField& shown, float number) { shown.setValue(number); },
        [write = std::move(write)](const float& number) { write(number); });
}

void BindVectorField(const FieldEdits& edits, QVector3Field& field, const ZelvarEngine::Vector3& value,
                     std::function<void(const ZelvarEngine::Vector3&)> write)
{
    Bind<QVector3Field, ZelvarEngine::Vector3>(
        edits, field, field.labelText(), value,
        [](QVector3Field& shown, const ZelvarEngine::Vector3& vector) { shown.SetValue(vector); },
        std::move(write));
}

void BindColorField(const FieldEdits& edits, QColorField& field, const ZelvarEngine::Color& value,
                    std::function<void(const ZelvarEngine::Color&)> write)
{
    Bind<QColorField, ZelvarEngine::Color>(
        edits, field, field.label(), value,
        [](QColorField& shown, const ZelvarEngine::Color& color) { shown.SetValue(color); },
        std::move(write));
}

// The steps keep the shared pointers themselves, so a material that was replaced stays alive for
// as long as a step can bring it back.
void BindMaterialField(const FieldEdits& edits, QMaterialField& field,
                       std::shared_ptr<ZelvarEngine::Rendering::Material> value,
                       std::function<void(const std::shared_ptr<ZelvarEngine::Rendering::Material>&)> write)
{
    Bind<QMaterialField, std::shared_ptr<ZelvarEngine::Rendering::Material>>(
        edits, field, field.label(), value,
        [](QMaterialField& shown, const std::shared_ptr<ZelvarEngine::Rendering::Material>& material)
        { shown.SetValue(material); },
        std::move(write));
}

void BindMeshField(const FieldEdits& edits, QMeshField& field, std::shared_ptr<ZelvarEngine::Mesh> value,
                   std::function<void(const std::shared_ptr<ZelvarEngine::Mesh>&)> write)
{
    Bind<QMeshField, std::shared_ptr<ZelvarEngine::Mesh>>(
        edits, field, field.label(), value,
        [](QMeshField& shown, const std::shared_ptr<ZelvarEngine::Mesh>& mesh) { shown.SetValue(mesh); },
        std::move(write));
}

// `value` is not shown here but still becomes the value before of the first step, so it must be
// the transform the field starts with.
void BindTransformField(const FieldEdits& edits, QTransformField& field,
                        std::shared_ptr<ZelvarEngine::Transform> value,
                        std::function<void(const std::shared_ptr<ZelvarEngine::Transform>&)> write)
{
    Bind<QTransformField, std::shared_ptr<ZelvarEngine::Transform>>(
        edits, field, field.label(), value, [](QTransformField&, const auto&) {}, std::move(write));
}
