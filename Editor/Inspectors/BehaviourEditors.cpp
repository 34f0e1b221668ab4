/*
 * Fills one editor per behaviour class with its rows, in the order the constructors add them. Each
 * float and vector row is given the behaviour with a getter and a setter of its class, so showing
 * and writing a value concern the same object. The material modifier does more by hand: its name
 * row is checked against the behaviour's current material, choosing another material makes the
 * name validate again, and an accepted name is written through WriteFieldEdit.
 */
#include "BehaviourEditors.h"

#include "QMaterialField.h"
#include "QTextField.h"

#include <QVBoxLayout>

using ZelvarEditor::Core::BasicCameraNavigator;
using ZelvarEditor::Core::EntityMover;
using ZelvarEditor::Core::EntityPositionController;
using ZelvarEditor::Core::EntityRotator;
using ZelvarEditor::Core::MaterialValueModifier;

// The base gets only the parent, the help text and the edits; the rows are added in the body
// because they need m_behaviour, which is initialised after the base.
BasicCameraNavigatorWidget::BasicCameraNavigatorWidget(QWidget* parent,
                                                       std::shared_ptr<BasicCameraNavigator> behaviour,
                                                       FieldEdits edits)
    : BehaviourEditor(parent,
                      QStringLiteral("When Holding Right Mouse Button, Use 'WASD' keys and mouse "
                                     "movement to navigate the camera"),
                      std::move(edits)),
      m_behaviour(std::move(behaviour))
{
    AddFloat(QStringLiteral("Forward Speed"), m_behaviour, &BasicCameraNavigator::GetForwardMoveSpeed,
             &BasicCameraNavigator::SetForwardMoveSpeed);
    AddFloat(QStringLiteral("Side Speed"), m_behaviour, &BasicCameraNavigator::GetSideMoveSpeed,
             &BasicCameraNavigator::SetSideMoveSpeed);
    AddFloat(QStringLiteral("Rotate Speed"), m_behaviour, &BasicCameraNavigator::GetRotateSpeed,
             &BasicCameraNavigator::SetRotateSpeed);
}

EntityMoverWidget::EntityMoverWidget(QWidget* parent, std::shared_ptr<EntityMover> behaviour,
                                     FieldEdits edits)
    : BehaviourEditor(parent, QStringLiteral("Moves the entity between two points"), std::move(edits)),
      m_behaviour(std::move(behaviour))
{
    AddTransform(m_behaviour);
    AddVector(QStringLiteral("Point 1"), m_behaviour, &EntityMover::GetPoint1, &EntityMover::SetPoint1);
    AddVector(QStringLiteral("Point 2"), m_behaviour, &EntityMover::GetPoint2, &EntityMover::SetPoint2);
    // Stored as typed: the behaviour clamps the start into 0-1 when it starts.
    AddFloat(QStringLiteral("Start Position (0-1)"), m_behaviour, &EntityMover::GetStart,
             &EntityMover::SetStart);
    AddFloat(QStringLiteral("Movement Speed"), m_behaviour, &EntityMover::GetSpeed, &EntityMover::SetSpeed);
    // Keeps the rows together at the top of a taller panel; the editors below use a stretch as
    // their last item for this.
    Layout()->setAlignment(Qt::AlignTop);
}

EntityPositionControllerWidget::EntityPositionControllerWidget(
    QWidget* parent, std::shared_ptr<EntityPositionController> behaviour, FieldEdits edits)
    : BehaviourEditor(parent,
                      QStringLiteral("Use arrow keys to move the entity horizontally in the xz plane"),
                      std::move(edits)),
      m_behaviour(std::move(behaviour))
{
    AddTransform(m_behaviour);
    AddFloat(QStringLiteral("Movement Speed"), m_behaviour, &EntityPositionController::GetSpeed,
             &EntityPositionController::SetSpeed);
    // Must stay last: the stretch takes the spare height, and a row added after it would be pushed
    // to the bottom.
    Layout()->addStretch();
}

EntityRotatorWidget::EntityRotatorWidget(QWidget* parent, std::shared_ptr<EntityRotator> behaviour,
                                         FieldEdits edits)
    : BehaviourEditor(parent, QStringLiteral("Rotates the entity around an axis at with the specified speed"),
                      std::move(edits)),
      m_behaviour(std::move(behaviour))
{
    AddTransform(m_behaviour);
    AddFloat(QStringLiteral("Rotation Speed"), m_behaviour, &EntityRotator::GetSpeed,
             &EntityRotator::SetSpeed);
    AddVector(QStringLiteral("Rotation Axis"), m_behaviour, &EntityRotator::GetAxis, &EntityRotator::SetAxis);
    Layout()->addStretch();
}

MaterialValueModifierWidget::MaterialValueModifierWidget(QWidget* parent,
                                                         std::shared_ptr<MaterialValueModifier> behaviour,
                                                         FieldEdits edits)
    : BehaviourEditor(parent,
                      QStringLiteral("use - and + ro increase/decrease value of the material with "
                                     "specified field name between two values"),
                      std::move(edits)),
      m_behaviour(std::move(behaviour))
{
    auto* material = new QMaterialField(this, QStringLiteral("material"));
    Layout()->addWidget(material);
    // Runs after the material row is in the layout, so the name appears under the material, and
    // before the connection below, which needs m_fieldName to be set.
    AddFieldName();
    // Bound before ValueChanged is connected to Validate: Qt calls slots in connection order, so a
    // store bound to that signal runs first and the validator sees the new material. The lambda
    // holds the behaviour rather than the widget, so it can still be called after the widget is
    // gone.
    BindMaterialField(
        Edits(), *material, m_behaviour->GetMaterial(),
        [behaviour = m_behaviour](const std::shared_ptr<ZelvarEngine::Rendering::Material>& chosen)
        { behaviour->SetMaterial(chosen); });
    // The name that was right for the old material may name nothing now.
    connect(material, &QMaterialField::ValueChanged, m_fieldName, &QTextField::Validate);
    AddFloat(QStringLiteral("Speed"), m_behaviour, &MaterialValueModifier::GetSpeed,
             &MaterialValueModifier::SetSpeed);
    AddFloat(QStringLiteral("Min Value"), m_behaviour, &MaterialValueModifier::GetMinValue,
             &MaterialValueModifier::SetMinValue);
    AddFloat(QStringLiteral("Max Value"), m_behaviour, &MaterialValueModifier::GetMaxValue,
             &MaterialValueModifier::SetMaxValue);
    Layout()->addStretch();
}

void MaterialValueModifierWidget::AddFieldName()
{
    // The field gets the stored name before its handlers are connected, so filling it writes
    // nothing back.
    m_fieldName = new QTextField(this, QString::fromStdString(m_behaviour->GetFieldName()));
    m_fieldName->setLabelText(QStringLiteral("Field Name"));
    Layout()->addWidget(m_fieldName);
    // The behaviour drives one float value: a name the material has no float value for would
    // silently do nothing while the game runs, so it gets the red border and is not stored.
    m_fieldName->SetValidator(
        [this](const QString& text)
        {
            // Only there to receive GetFloat's output; the check uses the returned bool.
            float value = 0.0f;
            const auto& material = m_behaviour->GetMaterial();
            // Empty text always fails. Without a material every other name passes, as there is
            // nothing to check it against; with one, GetFloat decides. The null test must come
            // before the call.
            return !text.isEmpty() && (!material || material->GetFloat(text.toStdString(), value));
        });
    // The names typed until the field is left are one edit.
    auto edit = std::make_shared<int>(ZelvarEditor::GUI::QT::ValueEditCommand::NewEdit());
    // Replaces the number inside the shared int, so the handler below, which holds a copy of the
    // pointer, uses the new one for the next name typed.
    connect(m_fieldName, &QTextField::EditFinished, this,
            [edit] { *edit = ZelvarEditor::GUI::QT::ValueEditCommand::NewEdit(); });
    connect(m_fieldName, &QTextField::ValueChanged, this,
            [this, edit](bool isValid)
            {
                const std::string name = m_fieldName->GetValue() ? m_fieldName->GetValue() : "";
                // With "Glow" stored, a valid "Glow2" is written with "Glow" as the old value;
                // "Glow" again or a rejected name writes nothing.
                if (isValid && name != m_behaviour->GetFieldName())
                {
                    WriteFieldEdit<std::string>(
                        Edits(), FieldEditText(Edits(), m_fieldName->labelText()),
                        m_behaviour->GetFieldName(), name,
                        [behaviour = m_behaviour](const std::string& value)
                        { behaviour->SetFieldName(value); },
                        *edit);
                }
            });
}
