#include "QMaterialField.h"

#include "PickerCombo.h"
#include "ui_QMaterialField.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Rendering/Shader.h>

using ZelvarEditor::Core::GetAssetManager;
using ZelvarEngine::Rendering::Material;

QMaterialField::QMaterialField(QWidget* parent, const QString& label)
    : QMaterialField(parent, label, std::nullopt)
{
}

QMaterialField::QMaterialField(QWidget* parent, const QString& label, int32_t programType)
    : QMaterialField(parent, label, std::optional<int32_t>(programType))
{
}

QMaterialField::QMaterialField(QWidget* parent, const QString& label, std::optional<int32_t> programType)
    : QWidget(parent), m_ui(std::make_unique<Ui::QMaterialFieldClass>()), m_programType(programType)
{
    m_ui->setupUi(this);
    m_ui->label->setText(label);
    PreparePickerCombo(*m_ui->selectBox);
    ListMaterials();
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QMaterialField::OnIndexChanged,
            Qt::QueuedConnection);
}

void QMaterialField::ListMaterials()
{
    m_ui->selectBox->clear();
    if (const auto registry = GetAssetManager())
    {
        for (const auto& entry : registry->GetAllMaterialEntries())
        {
            const auto& program = entry.object ? entry.object->program : nullptr;
            if (program &&
                (!m_programType || static_cast<int32_t>(program->GetProgramType()) == *m_programType))
            {
                AddPickerEntry(*m_ui->selectBox, entry.name, entry.uuid);
            }
        }
    }
    m_ui->selectBox->setCurrentIndex(-1);
    m_material.reset();
}

void QMaterialField::setProgramType(int type)
{
    m_programType = type < 0 ? std::nullopt : std::optional<int32_t>(type);
    ListMaterials();
}

QMaterialField::~QMaterialField() = default;

QString QMaterialField::label() const
{
    return m_ui->label->text();
}

void QMaterialField::setLabel(const QString& text)
{
    m_ui->label->setText(text);
}

void QMaterialField::OnIndexChanged(int index)
{
    const auto registry = GetAssetManager();
    if (index < 0 || !registry)
    {
        return;
    }
    auto material = registry->GetMaterial(PickerEntryGuid(*m_ui->selectBox, index));
    if (material && material != m_material)
    {
        SetValue(std::move(material));
    }
}

void QMaterialField::SetValue(std::shared_ptr<Material> material)
{
    if (material == m_material)
    {
        return;
    }
    m_material = std::move(material);
    const auto registry = GetAssetManager();
    const auto entry = registry ? registry->GetMaterialEntry(m_material) : std::nullopt;
    if (!entry)
    {
        return;
    }
    SelectPickerEntry(*m_ui->selectBox, entry->uuid);
    emit ValueChanged(m_material);
}
