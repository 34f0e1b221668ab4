/*
 * Lists the open scene's entities in a combo box and keeps the transform of the chosen one. The
 * constructor fills the box and selects the initial entry before it connects the slot. Later
 * choices go through OnIndexChanged, which looks the transform up by the entry's GUID, stores it
 * and announces it.
 */
#include "QTransformField.h"

#include "PickerCombo.h"
#include "ui_QTransformField.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <ZelvarEngine/Scene/GameEntity.h>

using ZelvarEditor::Core::GetSceneManager;

QTransformField::QTransformField(QWidget* parent, const QString& label,
                                 std::shared_ptr<ZelvarEngine::Transform> initial)
    : QWidget(parent), m_ui(std::make_unique<Ui::QTransformFieldClass>()), m_transform(std::move(initial))
{
    m_ui->setupUi(this);
    m_ui->label->setText(label);
    PreparePickerCombo(*m_ui->selectBox);
    // An initial transform of no listed entity (none yet, or a deleted entity's) selects nothing,
    // so the field never names an entity it does not stand for and every entity can be chosen.
    int selected = -1;
    if (const auto scene = GetSceneManager())
    {
        for (const auto& entry : scene->GetEntityList())
        {
            if (entry.uuid.is_nil() || !entry.entity)
            {
                continue;
            }
            if (m_transform && entry.entity->transform == m_transform)
            {
                // The count before the entry is added is the row it will get: with two entries
                // listed, a match here becomes row 2.
                selected = m_ui->selectBox->count();
            }
            AddPickerEntry(*m_ui->selectBox, entry.entity->name, entry.uuid);
        }
    }
    // Set even when nothing matched, since a combo box can select its first entry by itself while
    // it is being filled.
    m_ui->selectBox->setCurrentIndex(selected);
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QTransformField::OnIndexChanged,
            Qt::QueuedConnection);
}

QTransformField::~QTransformField() = default;

QString QTransformField::label() const
{
    return m_ui->label->text();
}

void QTransformField::setLabel(const QString& text)
{
    m_ui->label->setText(text);
}

void QTransformField::OnIndexChanged(int index)
{
    const auto scene = GetSceneManager();
    if (index < 0 || !scene)
    {
        return;
    }
    auto transform = scene->GetTransformOfEntity(PickerEntryGuid(*m_ui->selectBox, index));
    // An entity that is gone yields no transform and leaves the value as it was. A repeated choice
    // of the same transform also stops here, so selecting the entry below cannot cause a second
    // announcement.
    if (!transform || transform == m_transform)
    {
        return;
    }
    m_transform = std::move(transform);
    SelectPickerEntry(*m_ui->selectBox, scene->GetEntityGUIDFromTransform(m_transform));
    emit ValueChanged(m_transform);
}
