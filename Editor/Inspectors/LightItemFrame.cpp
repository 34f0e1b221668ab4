/*
 * Stacks a light item's rows in one vertical layout: the constructor places the header, each field
 * method appends an editor below what is already there, and closing adds the separator. The order
 * of calls is therefore the order on screen, so an item adds its fields before it closes. All the
 * widgets are children of the frame and are deleted with it.
 */
#include "LightItemFrame.h"

#include "SceneFieldBinding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    // The stretch takes up the spare width, which keeps the title at the left edge and the button
    // at the right.
    header->addStretch(1);
    header->addWidget(m_removeButton);
    // The header row was created without a parent; adding it here makes the frame's layout its
    // owner.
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
    BindColorField(*field, value, std::move(write));
    m_layout->addWidget(field);
}

void LightItemFrame::AddVectorField(const QString& label, const ZelvarEngine::Vector3& value,
                                    std::function<void(const ZelvarEngine::Vector3&)> write)
{
    auto* field = new QVector3Field(this);
    field->setLabelText(label);
    BindVectorField(*field, value, std::move(write));
    m_layout->addWidget(field);
}

void LightItemFrame::AddFloatField(const QString& label, float value, std::function<void(float)> write)
{
    auto* field = new QFloatField(this);
    field->setLabelText(label);
    BindFloatField(*field, value, std::move(write));
    m_layout->addWidget(field);
}

void LightItemFrame::CloseItem()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(line);
}
