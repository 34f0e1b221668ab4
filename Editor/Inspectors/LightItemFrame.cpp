#include "LightItemFrame.h"

#include "QColorField.h"
#include "QFloatField.h"
#include "QVector3Field.h"
#include "SceneEdit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using ZelvarEditor::GUI::QT::ShowSceneEdit;

LightItemFrame::LightItemFrame(QWidget* parent)
    : QWidget(parent),
      m_layout(new QVBoxLayout(this)),
      m_title(new QLabel(this)),
      m_removeButton(new QPushButton(QStringLiteral("Remove"), this))
{
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    auto* header = new QHBoxLayout();
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_removeButton);
    m_layout->addLayout(header);
}

void LightItemFrame::SetTitle(const QString& title)
{
    m_title->setText(title);
}

void LightItemFrame::AddColorField(const QString& label, const ZelvarEngine::Color& value,
                                   std::function<void(const ZelvarEngine::Color&)> write)
{
    auto* field = new QColorField(this, label);
    field->SetValue(value);
    connect(field, &QColorField::ValueChanged, this,
            [write = std::move(write)](const ZelvarEngine::Color& color)
            {
                write(color);
                ShowSceneEdit();
            });
    m_layout->addWidget(field);
}

void LightItemFrame::AddVectorField(const QString& label, const ZelvarEngine::Vector3& value,
                                    std::function<void(const ZelvarEngine::Vector3&)> write)
{
    auto* field = new QVector3Field(this);
    field->setLabelText(label);
    {
        const QSignalBlocker blocker(field);
        field->SetValue(value);
    }
    connect(field, &QVector3Field::ValueChanged, this,
            [write = std::move(write)](const ZelvarEngine::Vector3& vector)
            {
                write(vector);
                ShowSceneEdit();
            });
    m_layout->addWidget(field);
}

void LightItemFrame::AddFloatField(const QString& label, float value, std::function<void(float)> write)
{
    auto* field = new QFloatField(this);
    field->setLabelText(label);
    {
        const QSignalBlocker blocker(field);
        field->setValue(value);
    }
    connect(field, &QFloatField::ValueChanged, this,
            [write = std::move(write)](float number)
            {
                write(number);
                ShowSceneEdit();
            });
    m_layout->addWidget(field);
}

void LightItemFrame::CloseItem()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(line);
}
