/*
 * Offers the registry's materials that pass one filter, used both for the combo box list and for
 * dragged files. A pick in the combo, a drop and a call from code all end in SetValue, where the
 * picker stores the material and the result decides whether ValueChanged is emitted.
 */
#include "QMaterialField.h"

#include "ui_QMaterialField.h"

#include "AssetFieldDrops.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Rendering/Shader.h>

using ZelvarEngine::Rendering::Material;

QMaterialField::QMaterialField(QWidget* parent, const QString& label)
    : QMaterialField(parent, label, std::nullopt)
{
}

QMaterialField::QMaterialField(QWidget* parent, const QString& label, int32_t programType)
    : QMaterialField(parent, label, std::optional<int32_t>(programType))
{
}

// The public constructors end up here. The picker keeps a reference to the combo box, so the form
// must be built before it, which the order of the member declarations ensures.
QMaterialField::QMaterialField(QWidget* parent, const QString& label, std::optional<int32_t> programType)
    : QWidget(parent),
      m_ui(SetUpPickerForm<Ui::QMaterialFieldClass>(this)),
      m_programType(programType),
      m_picker(*m_ui->selectBox)
{
    m_ui->label->setText(label);
    ListMaterials();
    // Queued, so the slot runs from the event loop after the selection has changed. When SetValue
    // itself moved the selection, the slot finds the material already stored and stops.
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QMaterialField::OnIndexChanged,
            Qt::QueuedConnection);
    AcceptAssetDrops(*this,
                     [this](const std::string& path, bool drop)
                     {
                         const auto assets = ZelvarEditor::Core::GetAssetManager();
                         const auto entry = assets ? assets->GetMaterialEntryOfFile(path) : std::nullopt;
                         const bool listed = entry && Lists(*entry->object);
                         if (drop && listed)
                         {
                             SetValue(entry->object);
                         }
                         return listed;
                     });
}

bool QMaterialField::Lists(const Material& material) const
{
    // The null check comes first because the type is read through the program.
    return material.program &&
           (!m_programType || static_cast<int32_t>(material.program->GetProgramType()) == *m_programType);
}

void QMaterialField::ListMaterials()
{
    m_picker.List([this](const Material& material) { return Lists(material); });
}

void QMaterialField::setProgramType(int type)
{
    // Any negative number lifts the restriction, while 0 is a type of its own.
    m_programType = type < 0 ? std::nullopt : std::optional<int32_t>(type);
    // Listing also clears the chosen material, so a new type starts with none selected.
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
    if (auto material = m_picker.Chosen(index))
    {
        SetValue(std::move(material));
    }
}

void QMaterialField::SetValue(std::shared_ptr<Material> material)
{
    if (m_picker.Store(std::move(material)) == AssetPicker<Material>::Stored::Registered)
    {
        emit ValueChanged(m_picker.Value());
    }
}
