/*
 * Edits a private copy of the model's metadata through a transform form and one MeshItem per entry
 * of the mesh array. The fields hold pending input until Reimport writes it into the copy and
 * emits the whole of it. Revert refills the form from that same copy, so each Reimport moves the
 * point Revert returns to.
 */
#include "Model3DInspecterWidget.h"

#include "MeshItem.h"
#include "ui_Model3DInspecterWidget.h"

#include <ZelvarEditor/Importers/AssimpModel3DImporter.h>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const char* const TransformKey = "transform";
const char* const MeshesKey = "meshes";
}  // namespace

Model3DInspecterWidget::Model3DInspecterWidget(QWidget* parent,
                                               const ZelvarEngine::SerializationStream* metadata)
    : QWidget(parent), m_ui(std::make_unique<Ui::Model3DInspecterWidgetClass>())
{
    if (metadata != nullptr)
    {
        m_metadata = *metadata;
    }
    m_ui->setupUi(this);
    // The inspector window centres its inspector; this one takes the panel's whole width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ShowTransform();
    // Items are created and stored in array order, and Reimport writes them back in that order.
    for (const ZelvarEngine::SerializationStream& entry : m_metadata.Array(MeshesKey))
    {
        auto* item = new MeshItem(m_ui->meshList, entry);
        m_ui->meshListLayout->addWidget(item, 0, Qt::AlignTop);
        m_meshItems.push_back(item);
    }
    // The stretch takes the spare height, which keeps the mesh items together at the top.
    m_ui->meshListLayout->addStretch(1);
    connect(m_ui->importButton, &QPushButton::clicked, this, &Model3DInspecterWidget::Reimport);
    connect(m_ui->revertButton, &QPushButton::clicked, this, &Model3DInspecterWidget::Revert);
}

Model3DInspecterWidget::~Model3DInspecterWidget() = default;

void Model3DInspecterWidget::ShowTransform()
{
    Core::ModelImportProperties properties;
    Core::AssimpModel3DImporter::FillPropertiesFromStream(m_metadata.Object(TransformKey), properties);
    m_ui->positionField->SetValue(properties.position);
    m_ui->rotationAngleField->setValue(properties.rotationAngle);
    m_ui->rotationAxisField->SetValue(properties.rotationAxis);
    m_ui->scaleField->SetValue(properties.scale);
}

void Model3DInspecterWidget::Reimport()
{
    Core::ModelImportProperties properties;
    properties.position = m_ui->positionField->GetValue();
    properties.rotationAngle = static_cast<float>(m_ui->rotationAngleField->value());
    properties.rotationAxis = m_ui->rotationAxisField->GetValue();
    properties.scale = m_ui->scaleField->GetValue();
    ZelvarEngine::SerializationStream transform;
    Core::AssimpModel3DImporter::SerializePropertiesToStream(properties, transform);

    std::vector<ZelvarEngine::SerializationStream> meshes;
    for (MeshItem* item : m_meshItems)
    {
        // Apply comes before WorkingEntry, so the entry is collected after the item has taken over
        // its pending edit.
        item->Apply();
        meshes.push_back(item->WorkingEntry());
    }
    // The mesh array and the transform are set on the loaded metadata rather than on a new stream,
    // so its other keys stay in what is emitted.
    m_metadata.SetArray(MeshesKey, meshes);
    m_metadata.SetObject(TransformKey, transform);
    // The pointer leads to this widget's own member, so a receiver must not keep it beyond the
    // widget's life.
    emit PropertyUpdated(&m_metadata);
}

void Model3DInspecterWidget::Revert()
{
    for (MeshItem* item : m_meshItems)
    {
        item->Revert();
    }
    // m_metadata changes in Reimport and not while typing, so reading it again discards the
    // pending transform input.
    ShowTransform();
}
}  // namespace ZelvarEditor::GUI::QT
