/*
 * Presents the import transform and mesh names of a model, and writes them back when the user asks
 * for a new import. Reimport merges the fields into the metadata on disk and emits
 * PropertyUpdated; the reload callback may then run OnReimported, which sets a flag and refreshes
 * m_metadata. Reimport reads that flag after the emit to choose its status text. m_metadata is
 * thus both the source of what ShowTransform and ShowMeshes display and the copy that is sent out.
 */
#include "Model3DInspecterWidget.h"

#include "MeshItem.h"
#include "ui_Model3DInspecterWidget.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/Importers/AssimpModel3DImporter.h>

#include <QPointer>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const char* const TransformKey = "transform";
const char* const MeshesKey = "meshes";
const char* const UuidKey = "uuid";

// Order is kept, and OnReimported compares the lists element by element, so the same meshes in
// another order count as a change.
std::vector<ZelvarEngine::Guid> MeshUuids(const ZelvarEngine::SerializationStream& metadata)
{
    std::vector<ZelvarEngine::Guid> uuids;
    for (const ZelvarEngine::SerializationStream& entry : metadata.Array(MeshesKey))
    {
        uuids.push_back(entry.GetGuid(UuidKey));
    }
    return uuids;
}
}  // namespace

Model3DInspecterWidget::Model3DInspecterWidget(QWidget* parent,
                                               const ZelvarEngine::SerializationStream* metadata,
                                               std::filesystem::path path)
    : QWidget(parent), m_ui(std::make_unique<Ui::Model3DInspecterWidgetClass>()), m_path(std::move(path))
{
    if (metadata != nullptr)
    {
        m_metadata = *metadata;
    }
    m_ui->setupUi(this);
    // The inspector window centres its inspector; this one takes the panel's whole width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A zero import scale flattens every mesh of the model; the field refuses it as the
    // transform's scale does.
    m_ui->scaleField->SetValueRule([](double value) { return static_cast<float>(value) != 0.0f; });
    ShowTransform();
    // Added once, before the first ShowMeshes. Items go in at index 0, 1, 2 and so on, which keeps
    // the stretch last.
    m_ui->meshListLayout->addStretch(1);
    ShowMeshes();
    connect(m_ui->importButton, &QPushButton::clicked, this, &Model3DInspecterWidget::Reimport);
    connect(m_ui->revertButton, &QPushButton::clicked, this, &Model3DInspecterWidget::Revert);
    // Without a path there is no file to match a reload against, so such a form does not
    // subscribe.
    if (const auto registry = Core::GetAssetManager(); registry && !m_path.empty())
    {
        // The callback captures this and must not outlive the widget; the subscription is
        // therefore a member and is given the function that unregisters it.
        m_reloadedSubscription = {registry,
                                  registry->RegisterAssetReloadedCallback(
                                      [this](const std::filesystem::path& file)
                                      {
                                          // Both paths are normalised as text, so
                                          // "Assets/cars/../car.fbx" matches "Assets/car.fbx". The
                                          // disk is not consulted, so links are not resolved.
                                          if (file.lexically_normal() == m_path.lexically_normal())
                                          {
                                              OnReimported();
                                          }
                                      }),
                                  &Core::AssetRegistry::UnregisterAssetReloadedCallback};
    }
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

void Model3DInspecterWidget::ShowMeshes()
{
    for (MeshItem* item : m_meshItems)
    {
        // deleteLater waits for the event loop, so hide() takes the old row off the screen at
        // once. Old rows may still be in the layout while the new ones are inserted ahead of them
        // from index 0.
        item->hide();
        item->deleteLater();
    }
    m_meshItems.clear();
    for (const ZelvarEngine::SerializationStream& entry : m_metadata.Array(MeshesKey))
    {
        auto* item = new MeshItem(m_ui->meshList, entry);
        // Above the stretch that keeps the list at the top.
        m_ui->meshListLayout->insertWidget(static_cast<int>(m_meshItems.size()), item, 0, Qt::AlignTop);
        m_meshItems.push_back(item);
    }
}

ZelvarEngine::SerializationStream Model3DInspecterWidget::SavedMetadata() const
{
    ZelvarEngine::SerializationStream saved;
    // The suffix is added to the whole file name: "car.fbx" has its metadata in "car.fbx.json".
    if (m_path.empty() || !saved.LoadFromFile(m_path.string() + ".json"))
    {
        return m_metadata;
    }
    return saved;
}

void Model3DInspecterWidget::Reimport()
{
    // Checked before anything is changed, so a refused click leaves the metadata, the items and
    // the edited fields as they were.
    if (Core::EngineApplication::m_appInstance != nullptr &&
        Core::EngineApplication::m_appInstance->IsApplyingAssetChanges())
    {
        m_ui->importStatusLabel->setText(
            QStringLiteral("An import is running; re-import once it has finished."));
        return;
    }
    Core::ModelImportProperties properties;
    properties.position = m_ui->positionField->GetValue();
    properties.rotationAngle = static_cast<float>(m_ui->rotationAngleField->value());
    properties.rotationAxis = m_ui->rotationAxisField->GetValue();
    properties.scale = m_ui->scaleField->GetValue();
    ZelvarEngine::SerializationStream transform;
    Core::AssimpModel3DImporter::SerializePropertiesToStream(properties, transform);

    // The saved mesh list may be newer than the one shown (a model changed by another program):
    // the edited names go onto the saved entries.
    m_metadata = SavedMetadata();
    std::vector<ZelvarEngine::SerializationStream> meshes;
    for (const ZelvarEngine::SerializationStream& entry : m_metadata.Array(MeshesKey))
    {
        // Items are matched by UUID, not by position. If the file lists A, B and C while the rows
        // show A and C, the result is A and C from their rows and B as saved. A row whose mesh is
        // no longer in the file is dropped.
        const auto item =
            std::find_if(m_meshItems.begin(), m_meshItems.end(),
                         [&](const MeshItem* candidate)
                         { return candidate->WorkingEntry().GetGuid(UuidKey) == entry.GetGuid(UuidKey); });
        if (item != m_meshItems.end())
        {
            (*item)->Apply();
        }
        meshes.push_back(item != m_meshItems.end() ? (*item)->WorkingEntry() : entry);
    }
    // Only the mesh list and the transform are replaced; other keys read from the metadata file
    // stay in the stream.
    m_metadata.SetArray(MeshesKey, meshes);
    m_metadata.SetObject(TransformKey, transform);
    // Must be cleared before the emit: OnReimported can set it while the signal is being handled,
    // and a later reset would report that import as failed.
    m_reimported = false;
    m_ui->importStatusLabel->setText(QStringLiteral("Re-importing..."));
    // The window handles events while the model imports: the inspector may be gone afterwards.
    const QPointer<Model3DInspecterWidget> alive(this);
    emit PropertyUpdated(&m_metadata);
    if (!alive)
    {
        return;
    }
    m_ui->importStatusLabel->setText(
        m_reimported ? QString()
                     : QStringLiteral("The model could not be re-imported; the console names the reason."));
}

void Model3DInspecterWidget::OnReimported()
{
    m_reimported = true;
    const ZelvarEngine::SerializationStream saved = SavedMetadata();
    // Compared before m_metadata is overwritten, since afterwards both lists would be the same.
    const bool sameMeshes = MeshUuids(saved) == MeshUuids(m_metadata);
    m_metadata = saved;
    // Names being edited stay while the model keeps its meshes.
    if (!sameMeshes)
    {
        ShowMeshes();
    }
}

// Puts the fields back without emitting anything, so no import starts. The names come from each
// item's applied entry, the transform from m_metadata.
void Model3DInspecterWidget::Revert()
{
    for (MeshItem* item : m_meshItems)
    {
        item->Revert();
    }
    ShowTransform();
}
}  // namespace ZelvarEditor::GUI::QT
