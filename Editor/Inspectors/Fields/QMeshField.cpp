#include "QMeshField.h"

#include "PickerCombo.h"
#include "ui_QMeshField.h"

#include <ZelvarEditor/EngineApplication.h>

using ZelvarEditor::Core::GetAssetManager;

QMeshField::QMeshField(QWidget* parent, const QString& label)
    : QWidget(parent), m_ui(std::make_unique<Ui::QMeshFieldClass>())
{
    m_ui->setupUi(this);
    m_ui->label->setText(label);
    PreparePickerCombo(*m_ui->selectBox);
    if (const auto registry = GetAssetManager())
    {
        AddPickerEntries(*m_ui->selectBox, registry->GetAllMeshEntries());
    }
    m_ui->selectBox->setCurrentIndex(-1);
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QMeshField::OnIndexChanged,
            Qt::QueuedConnection);
}

QMeshField::~QMeshField() = default;

QString QMeshField::label() const
{
    return m_ui->label->text();
}

void QMeshField::setLabel(const QString& text)
{
    m_ui->label->setText(text);
}

void QMeshField::OnIndexChanged(int index)
{
    const auto registry = GetAssetManager();
    if (index < 0 || !registry)
    {
        return;
    }
    auto mesh = registry->GetMesh(PickerEntryGuid(*m_ui->selectBox, index));
    if (mesh && mesh != m_mesh)
    {
        SetValue(std::move(mesh));
    }
}

void QMeshField::SetValue(std::shared_ptr<ZelvarEngine::Mesh> mesh)
{
    if (mesh == m_mesh)
    {
        return;
    }
    m_mesh = std::move(mesh);
    const auto registry = GetAssetManager();
    if (const auto entry = registry ? registry->GetMeshEntry(m_mesh) : std::nullopt)
    {
        SelectPickerEntry(*m_ui->selectBox, entry->uuid);
    }
    emit ValueChanged(m_mesh);
}
