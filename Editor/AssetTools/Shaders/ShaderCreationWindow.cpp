/*
 * Asks for a folder, a name and the stages of a new shader, then has the shader registry create
 * it. The name check depends on the chosen folder, so a folder change validates the name again,
 * and the Create button follows the state of both the name and the stages. On success OnCreate
 * records the path of the new file and accepts the dialog; on failure the dialog stays open.
 */
#include "ShaderCreationWindow.h"

#include "AssetFolderChoice.h"
#include "AssetNames.h"
#include "ui_ShaderCreationWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineShaderRegistry.h>

#include <QMessageBox>

namespace ZelvarEditor::GUI::QT
{
ShaderCreationWindow::ShaderCreationWindow(QWidget* parent, const std::filesystem::path& startFolder)
    : QDialog(parent), m_ui(std::make_unique<Ui::ShaderCreationWindowClass>())
{
    m_ui->setupUi(this);
    const std::filesystem::path assets = std::filesystem::path(Core::GetProjectPath()) / "Assets";
    // The editor core makes "Assets/Shaders" when a shader goes there first.
    m_folder = new AssetFolderChoice(*m_ui->browseButton, *m_ui->folderMessage, assets,
                                     startFolder.empty() ? assets / "Shaders" : startFolder,
                                     QStringLiteral("shader"), this);
    QString name;
    // The empty name forces the first pass. With new_shader_0 and new_shader_1 taken, the loop
    // ends at new_shader_2.
    for (int n = 0; name.isEmpty() || !IsFreeName(name); ++n)
    {
        name = QStringLiteral("new_shader_%1").arg(n);
    }
    m_ui->shaderNameField->SetValidator([this](const QString& text) { return IsFreeName(text); });
    m_ui->shaderNameField->SetText(name);
    connect(m_ui->shaderNameField, &QTextField::ValueChanged, this,
            &ShaderCreationWindow::UpdateCreateButton);
    connect(m_ui->stageForm, &ShaderStageForm::Changed, this, &ShaderCreationWindow::UpdateCreateButton);
    connect(m_folder, &AssetFolderChoice::FolderChanged, this,
            [this]
            {
                // The text has not changed, but the same name may be taken in the new folder or
                // free only there.
                m_ui->shaderNameField->Validate();
                ShowFolder();
            });
    ShowFolder();
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->createButton, &QPushButton::clicked, this, &ShaderCreationWindow::OnCreate);
    UpdateCreateButton();
}

ShaderCreationWindow::~ShaderCreationWindow() = default;

bool ShaderCreationWindow::IsFreeName(const QString& name) const
{
    if (!IsIdentifier(name))
    {
        return false;
    }
    // Ray-tracing shaders are written as ".glsl", the others as ".hlsl": the name must be free
    // for both, since the type may still change.
    const QString folder = QString::fromStdString(m_folder->Folder().string());
    // An empty refusal means the name can be used. If "water.glsl" exists, "water" is refused even
    // while the chosen type would write "water.hlsl".
    return RenameRefusal(name, QFileInfo(folder + QStringLiteral("/shader.hlsl"))).isEmpty() &&
           RenameRefusal(name, QFileInfo(folder + QStringLiteral("/shader.glsl"))).isEmpty();
}

void ShaderCreationWindow::ShowFolder()
{
    m_ui->pathLabel->setText(
        QStringLiteral("Folder: %1")
            .arg(QString::fromStdString(m_folder->Folder().lexically_normal().string())));
}

void ShaderCreationWindow::UpdateCreateButton()
{
    m_ui->createButton->setEnabled(m_ui->shaderNameField->IsValid() && m_ui->stageForm->StagesValid());
}

void ShaderCreationWindow::OnCreate()
{
    m_properties.shaderModel = "6_6";
    m_ui->stageForm->Apply(m_properties);
    const std::string name = m_ui->shaderNameField->GetValue();
    const auto shaders = Core::GetShaderRegistry();
    // A missing registry is reported like a failed creation. The dialog stays open with its fields
    // intact, so the user can change them and try again, and m_createdFile is not set.
    if (!shaders || !shaders->CreateShader(m_properties, name, m_folder->Folder().string()))
    {
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("The shader %1 could not be created; the console names the reason.")
                .arg(QString::fromStdString(name)));
        return;
    }
    // Ray-tracing shaders are written as ".glsl", the others as ".hlsl".
    m_createdFile = m_folder->Folder() / (name + (m_properties.programType == 1 ? ".glsl" : ".hlsl"));
    // Accepted only after m_createdFile is set, so the path is ready when the dialog reports
    // success.
    accept();
}
}  // namespace ZelvarEditor::GUI::QT
