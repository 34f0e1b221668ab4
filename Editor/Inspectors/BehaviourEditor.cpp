/*
 * Turns a behaviour type's field list into rows of property fields. The constructor visits each
 * field's accessor, and the accessor's type picks the Add overload that makes the matching widget,
 * fills it through get and hands its edits to set by way of Write. Material rows raise
 * MaterialChanged, which makes the text rows that have a check validate again.
 */
#include "BehaviourEditor.h"

#include "QTextField.h"

#include <QLabel>
#include <QVBoxLayout>

#include <variant>

using ZelvarEditor::Core::BehaviourAccessor;
using ZelvarEditor::GUI::QT::ValueEditCommand;

BehaviourEditor::BehaviourEditor(QWidget* parent, const ZelvarEditor::Core::BehaviourType& type,
                                 std::shared_ptr<ZelvarEngine::Behaviour> behaviour, FieldEdits edits)
    : QWidget(parent),
      m_behaviour(std::move(behaviour)),
      m_layout(new QVBoxLayout(this)),
      m_edits(std::move(edits))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
    auto* helpLabel = new QLabel(QString::fromStdString(type.description), this);
    helpLabel->setObjectName(QStringLiteral("helpLabel"));
    helpLabel->setWordWrap(true);
    helpLabel->setStyleSheet(
        helpLabel->styleSheet() +
        QStringLiteral("QLabel {padding: 5px; border: 1px solid #ffffff; border-radius: 5px; }"));
    m_layout->addWidget(helpLabel);
    for (const auto& field : type.fields)
    {
        const QString label = QString::fromStdString(field.label);
        // The generic lambda is compiled for every accessor type the variant can hold, so a new
        // accessor type needs an Add overload that takes it.
        std::visit([this, &label](const auto& access) { Add(label, access); }, field.access);
    }
    m_layout->addStretch();
}

void BehaviourEditor::Add(const QString& label, const BehaviourAccessor<float>& access)
{
    auto* field = new QFloatField(this);
    field->setLabelText(label);
    BindFloatField(m_edits, *field, access.get(*m_behaviour), Write(access.set));
    m_layout->addWidget(field);
}

void BehaviourEditor::Add(const QString& label, const BehaviourAccessor<ZelvarEngine::Vector3>& access)
{
    auto* field = new QVector3Field(this);
    field->setLabelText(label);
    BindVectorField(m_edits, *field, access.get(*m_behaviour), Write(access.set));
    m_layout->addWidget(field);
}

void BehaviourEditor::Add(const QString& label, const BehaviourAccessor<Transform>& access)
{
    auto* field = new QTransformField(this, label, access.get(*m_behaviour));
    BindTransformField(m_edits, *field, access.get(*m_behaviour), Write(access.set));
    m_layout->addWidget(field);
}

void BehaviourEditor::Add(const QString& label, const BehaviourAccessor<Material>& access)
{
    auto* field = new QMaterialField(this, label);
    m_layout->addWidget(field);
    BindMaterialField(m_edits, *field, access.get(*m_behaviour), Write(access.set));
    // Connected after the binding, because Qt calls slots in connection order: a store bound to
    // the same signal has then run before the texts are checked against the behaviour.
    connect(field, &QMaterialField::ValueChanged, this, &BehaviourEditor::MaterialChanged);
}

void BehaviourEditor::Add(const QString& label, const ZelvarEditor::Core::BehaviourTextAccessor& access)
{
    auto* field = new QTextField(this, QString::fromStdString(access.get(*m_behaviour)));
    field->setLabelText(label);
    m_layout->addWidget(field);
    // A text the behaviour does not take gets the red border and is not stored.
    if (access.accepts)
    {
        field->SetValidator([behaviour = m_behaviour, accepts = access.accepts](const QString& text)
                            { return accepts(*behaviour, text.toStdString()); });
        connect(this, &BehaviourEditor::MaterialChanged, field, &QTextField::Validate);
    }
    // The texts typed until the field is left are one edit.
    auto edit = std::make_shared<int>(ValueEditCommand::NewEdit());
    // The number is shared with the ValueChanged handler below: typing "a" and then "ab" passes
    // the same number twice, and leaving the field replaces it, so the next text starts another
    // edit.
    connect(field, &QTextField::EditFinished, this, [edit] { *edit = ValueEditCommand::NewEdit(); });
    connect(field, &QTextField::ValueChanged, this,
            [this, field, edit, get = access.get, write = Write(access.set)](bool isValid)
            {
                // A null value is read as empty text, since a std::string cannot be built from a
                // null pointer.
                const std::string text = field->GetValue() ? field->GetValue() : "";
                const std::string stored = get(*m_behaviour);
                // A text equal to the stored one is skipped, so a signal without a real change
                // writes nothing.
                if (isValid && text != stored)
                {
                    WriteFieldEdit<std::string>(m_edits, FieldEditText(m_edits, field->labelText()), stored,
                                                text, write, *edit);
                }
            });
}
