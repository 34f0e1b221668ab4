#include "BehaviourEditor.h"

#include "QTransformField.h"
#include "SceneEdit.h"
#include "SceneFieldBinding.h"

#include <QLabel>
#include <QVBoxLayout>

BehaviourEditor::BehaviourEditor(QWidget* parent, const QString& help)
    : QWidget(parent), m_layout(new QVBoxLayout(this))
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
    BindFloatField({}, *field, value, std::move(write));
    m_layout->addWidget(field);
}

void BehaviourEditor::AddVector(const QString& label, const ZelvarEngine::Vector3& value,
                                std::function<void(const ZelvarEngine::Vector3&)> write)
{
    auto* field = new QVector3Field(this);
    field->setLabelText(label);
    BindVectorField({}, *field, value, std::move(write));
    m_layout->addWidget(field);
}

void BehaviourEditor::AddTransform(const std::shared_ptr<ZelvarEditor::Core::EntityBehaviour>& behaviour)
{
    auto* field = new QTransformField(this, QStringLiteral("Transform"), behaviour->GetTransform());
    connect(field, &QTransformField::ValueChanged, this,
            [behaviour](const std::shared_ptr<ZelvarEngine::Transform>& transform)
            {
                behaviour->SetTransform(transform);
                ZelvarEditor::GUI::QT::ShowSceneEdit();
            });
    m_layout->addWidget(field);
}
