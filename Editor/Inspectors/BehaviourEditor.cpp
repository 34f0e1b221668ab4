#include "BehaviourEditor.h"

#include "QTransformField.h"

#include <QLabel>
#include <QVBoxLayout>

BehaviourEditor::BehaviourEditor(QWidget* parent, const QString& help, FieldEdits edits)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_edits(std::move(edits))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
    auto* helpLabel = new QLabel(help, this);
    helpLabel->setObjectName(QStringLiteral("helpLabel"));
    helpLabel->setWordWrap(true);
    helpLabel->setStyleSheet(
        helpLabel->styleSheet() +
        QStringLiteral("QLabel {padding: 5px; border: 1px solid #ffffff; border-radius: 5px; }"));
    m_layout->addWidget(helpLabel);
}

void BehaviourEditor::AddFloat(const QString& label, float value, std::function<void(float)> write)
{
    auto* field = new QFloatField(this);
    field->setLabelText(label);
    BindFloatField(m_edits, *field, value, std::move(write));
    m_layout->addWidget(field);
}

void BehaviourEditor::AddVector(const QString& label, const ZelvarEngine::Vector3& value,
                                std::function<void(const ZelvarEngine::Vector3&)> write)
{
    auto* field = new QVector3Field(this);
    field->setLabelText(label);
    BindVectorField(m_edits, *field, value, std::move(write));
    m_layout->addWidget(field);
}

void BehaviourEditor::AddTransform(const std::shared_ptr<ZelvarEditor::Core::EntityBehaviour>& behaviour)
{
    auto* field = new QTransformField(this, QStringLiteral("Transform"), behaviour->GetTransform());
    BindTransformField(m_edits, *field, behaviour->GetTransform(),
                       [behaviour](const std::shared_ptr<ZelvarEngine::Transform>& transform)
                       { behaviour->SetTransform(transform); });
    m_layout->addWidget(field);
}
