/*
 * Runs the dialog that makes a new material from one of the project's shaders. Choosing a shader
 * loads its program into m_program, and the name and folder together give the target file; the
 * create button is enabled from these. Creating builds the material, writes it and its metadata,
 * and only then registers it and closes the dialog. A failure on the way leaves the dialog open
 * with nothing registered.
 */
#include "MaterialCreationWindow.h"

#include "AssetFolderChoice.h"
#include "AssetNames.h"
#include "MaterialFiles.h"
#include "ui_MaterialCreationWindow.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/Importers/MaterialImporter.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QMessageBox>

#include <filesystem>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const char* const MaterialExtension = ".zmat";

QString ToText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A new material starts lit rather than black: its colour white and opaque, mostly lit by the
// scene's lights with some ambient light, where the program has values of those names.
void SetStartingValues(ZelvarEngine::Rendering::Material& material)
{
    material.SetColor("color", ZelvarEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    material.SetFloat("diffuse", 0.8f);
    material.SetFloat("ambient", 0.2f);
}
}  // namespace

MaterialCreationWindow::MaterialCreationWindow(QWidget* parent, const std::filesystem::path& startFolder)
    : QDialog(parent), m_ui(std::make_unique<Ui::MaterialCreationWindowClass>())
{
    m_ui->setupUi(this);
    // This must exist before the name is validated or a path shown, since MaterialFile asks it for
    // the folder.
    m_folder = new AssetFolderChoice(*m_ui->browseButton, *m_ui->folderMessage,
                                     std::filesystem::path(Core::GetProjectPath()) / "Assets", startFolder,
                                     QStringLiteral("material"), this);
    m_ui->errorScroll->hide();
    m_ui->errorScroll->setStyleSheet(
        m_ui->errorScroll->styleSheet() +
        QStringLiteral("#errorScroll {border: 2px solid darkred; border-radius: 4px; }"));
    m_ui->errorLabel->setStyleSheet(m_ui->errorLabel->styleSheet() + QStringLiteral("padding: 6px;"));
    if (const auto shaders = Core::GetShaderRegistry())
    {
        // The project's own shaders: the engine's built-in ones (previews, splines) make no
        // material of the user's.
        const std::filesystem::path assets =
            std::filesystem::path(Core::GetProjectPath()).lexically_normal() / "Assets";
        for (const Core::ShaderEntry& entry : shaders->GetAllShaderEntries())
        {
            // Both paths are normalized because the comparison is on text only. With assets in
            // /P/Assets, /P/Assets/Fx/a.hlsl gives Fx/a.hlsl and is listed, while /P/Engine/b.hlsl
            // gives ../Engine/b.hlsl and is skipped. Paths with different roots give an empty
            // result.
            const std::filesystem::path inAssets = entry.path.lexically_normal().lexically_relative(assets);
            if (inAssets.empty() || *inAssets.begin() == "..")
            {
                continue;
            }
            // The uuid travels as text in the item's data, and OnProgramIndexChanged turns it
            // back.
            m_ui->programBox->addItem(QString::fromStdString(entry.name),
                                      QString::fromStdString(Core::GuidGenerator::GUIDToString(entry.uuid)));
        }
    }
    // A combo box selects the first item added to it. Clearing that makes the user choose, and as
    // the signal is not yet connected, no program is loaded.
    m_ui->programBox->setCurrentIndex(-1);
    // The check is made against the full target file, so its answer depends on the folder as well
    // as the name.
    m_ui->nameField->SetValidator(
        [this](const QString& name)
        { return RenameRefusal(name, QFileInfo(ToText(MaterialFile(name)))).isEmpty(); });
    connect(m_ui->nameField, &QTextField::ValueChanged, this,
            &MaterialCreationWindow::OnNameValidationChanged);
    connect(m_ui->programBox, &QComboBox::currentIndexChanged, this,
            &MaterialCreationWindow::OnProgramIndexChanged);
    connect(m_ui->createButton, &QPushButton::clicked, this, &MaterialCreationWindow::OnCreateButtonClicked);
    connect(m_folder, &AssetFolderChoice::FolderChanged, this,
            [this]
            {
                // The same name may be refused in one folder and accepted in another, so a new
                // folder needs a new check.
                m_ui->nameField->Validate();
                ShowMaterialPath();
            });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    QString name;
    std::error_code error;
    // The empty name forces the first pass, after which the count rises until no such file exists:
    // with NewMaterial_0 and NewMaterial_1 present it ends at NewMaterial_2. With the error code,
    // a failed query does not throw; it counts as absent and ends the search.
    for (int n = 0; name.isEmpty() || std::filesystem::exists(MaterialFile(name), error); ++n)
    {
        name = QStringLiteral("NewMaterial_%1").arg(n);
    }
    m_ui->nameField->SetText(name);
    ShowMaterialPath();
    UpdateCreateButton();
}

// Defined here, where the generated Ui class is complete, as destroying m_ui needs.
MaterialCreationWindow::~MaterialCreationWindow() = default;

std::filesystem::path MaterialCreationWindow::MaterialFile(const QString& name) const
{
    // The extension is appended, not replaced, so a dot in the name survives: "Rock.v2" becomes
    // "Rock.v2.zmat".
    return m_folder->Folder() / (name.toStdString() + MaterialExtension);
}

void MaterialCreationWindow::ShowMaterialPath()
{
    const QString name = QString::fromUtf8(m_ui->nameField->GetValue());
    m_ui->pathLabel->setText(ToText(MaterialFile(name).lexically_normal()));
}

void MaterialCreationWindow::UpdateCreateButton()
{
    // A selected row is not enough: a shader that failed to compile leaves m_program null, and the
    // button stays disabled.
    m_ui->createButton->setEnabled(m_ui->programBox->currentIndex() >= 0 && m_nameValid &&
                                   m_program != nullptr);
}

void MaterialCreationWindow::OnNameValidationChanged(bool isValid)
{
    m_nameValid = isValid;
    ShowMaterialPath();
    UpdateCreateButton();
}

void MaterialCreationWindow::OnProgramIndexChanged(int index)
{
    // Dropping the old program first means that a cleared choice or a broken shader never leaves
    // the previous one in use.
    m_program.reset();
    if (index >= 0)
    {
        m_shaderUUID = Core::GuidGenerator::GenerateGUIDFromString(
            m_ui->programBox->itemData(index).toString().toStdString());
        const auto shaders = Core::GetShaderRegistry();
        const auto entry = shaders ? shaders->GetShaderEntry(m_shaderUUID) : std::nullopt;
        // A shader no longer in the registry has no error to show, so it takes the other branch;
        // m_program stays null all the same.
        if (entry && !entry->error.empty())
        {
            m_ui->errorLabel->setText(QString::fromStdString(entry->error));
            m_ui->errorScroll->show();
        }
        else
        {
            m_ui->errorScroll->hide();
            m_ui->errorLabel->clear();
        }
        // A shader whose last compile failed may still hold its previous program; a new
        // material is only made from a shader that compiles now.
        if (entry && entry->error.empty())
        {
            // The registry pointer needs no check here, because an entry can only have come from
            // it.
            m_program = shaders->GetSharedProgram(m_shaderUUID);
        }
    }
    UpdateCreateButton();
}

void MaterialCreationWindow::ChooseFolder(const std::filesystem::path& folder)
{
    m_folder->Choose(folder);
}

void MaterialCreationWindow::OnCreateButtonClicked()
{
    ZelvarEngine::Rendering::GPUDeviceManager* device = Core::GetGPUApplication();
    const auto registry = Core::GetAssetManager();
    // The device and the registry are not part of the button's conditions, so they are checked at
    // the click.
    if (!m_program || device == nullptr || !registry)
    {
        return;
    }
    const auto material = device->CreateMaterialFactory()->CreateMaterial(m_program);
    if (!material)
    {
        ZelvarEngine::Logger::LogError("The renderer made no material for the chosen program.");
        return;
    }
    // The shader's uuid and the starting values are set before WriteFiles, so the saved file and
    // the registered object describe the same material.
    material->shaderUUID = m_shaderUUID;
    SetStartingValues(*material);
    const QString name = QString::fromUtf8(m_ui->nameField->GetValue());
    // The metadata is created once and used twice: its uuid goes into the ".json" file and into
    // the registry, so both know the material by the same one.
    const ZelvarEngine::SerializationStream metadata = Core::MaterialImporter::CreateDefaultMetaData();
    if (!WriteFiles(*material, MaterialFile(name), metadata))
    {
        return;
    }
    // Registration comes after both files are written, so the registry never gets a material whose
    // save failed.
    registry->AddMaterial(metadata.GetGuid("uuid"), name.toStdString(), material);
    m_createdFile = MaterialFile(name);
    accept();
}

bool MaterialCreationWindow::WriteFiles(const ZelvarEngine::Rendering::Material& material,
                                        const std::filesystem::path& file,
                                        const ZelvarEngine::SerializationStream& metadata)
{
    std::string error;
    // The suffix goes after the whole file name, as in "Rock.zmat.json", which is also where
    // ThumbnailCache looks for a texture's metadata.
    const std::filesystem::path metadataFile = file.string() + ".json";
    // The metadata is written only once the material is saved, so `error` tells of the step that
    // failed.
    if (SaveMaterialFile(material, file, error) && metadata.SaveToFile(metadataFile, &error))
    {
        return true;
    }
    // When the metadata fails, the material file already stands; removing it leaves no material
    // without metadata. A failed removal is ignored so that the first error is the one reported.
    std::error_code removeError;
    std::filesystem::remove(file, removeError);
    const QString message = QStringLiteral("The material %1 could not be written: %2")
                                .arg(ToText(file), QString::fromStdString(error));
    ZelvarEngine::Logger::LogError(message.toStdString());
    QMessageBox::warning(this, windowTitle(), message);
    return false;
}
}  // namespace ZelvarEditor::GUI::QT
