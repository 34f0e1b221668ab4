/*
 * Turns a typed name and a chosen folder into a scene file path and hands that path to the scene
 * manager, either to create a scene or to save the open one under it. A change of name or folder
 * leads to ShowScenePath, which refreshes the path label and the refusal message, while the name
 * field's verdict is kept in m_valid and gates the button. m_createdFile is set just before
 * accept(), so a cancelled or failed attempt leaves it empty.
 */
#include "CreateSceneWindow.h"

#include "AssetFolderChoice.h"
#include "AssetNames.h"
#include "OpenSceneSaving.h"
#include "SceneFiles.h"
#include "ui_CreateSceneWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <QFileInfo>
#include <QMessageBox>

namespace
{
const char* const SceneExtension = ".zscene";

QString ToText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}
}  // namespace

CreateSceneWindow::CreateSceneWindow(QWidget* parent, Purpose purpose,
                                     const std::filesystem::path& startFolder)
    : QDialog(parent),
      m_purpose(purpose),
      m_ui(std::make_unique<Ui::CreateSceneWindowClass>()),
      m_projectPath(ZelvarEditor::Core::GetProjectPath())
{
    m_ui->setupUi(this);
    // Has to exist before the validator and the name search below, since both reach SceneFile,
    // which dereferences m_folder.
    m_folder = new ZelvarEditor::GUI::QT::AssetFolderChoice(*m_ui->browseButton, *m_ui->folderMessage,
                                                            m_projectPath / "Assets", startFolder,
                                                            QStringLiteral("scene"), this);
    if (m_purpose == Purpose::SaveAs)
    {
        setWindowTitle(QStringLiteral("Save Scene As"));
        m_ui->openCheckBox->hide();
        m_ui->createButton->setText(QStringLiteral("Save"));
    }
    m_ui->nameField->SetValidator([this](const QString& name) { return NameRefusal(name).isEmpty(); });
    QString name;
    std::error_code error;
    // The empty name forces the first pass, so the search starts at NewScene_0. With
    // NewScene_0.zscene and NewScene_1.zscene in the folder it stops at NewScene_2. The error_code
    // overload makes a failed lookup count as "does not exist", which ends the loop instead of
    // throwing.
    for (int n = 0; name.isEmpty() || std::filesystem::exists(SceneFile(name), error); ++n)
    {
        name = QStringLiteral("NewScene_%1").arg(n);
    }
    m_ui->nameField->SetText(name);
    // Called by hand because the signals are connected only below, so setting the proposed name
    // does not reach the slots.
    ShowScenePath();
    connect(m_ui->nameField, &QTextField::ValueChanged, this, &CreateSceneWindow::OnNameValidationChanged);
    connect(m_folder, &ZelvarEditor::GUI::QT::AssetFolderChoice::FolderChanged, this,
            [this]
            {
                // The same name can be taken in one folder and free in another, so the verdict is
                // worked out again for the new folder.
                m_ui->nameField->Validate();
                ShowScenePath();
            });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->createButton, &QPushButton::clicked, this, &CreateSceneWindow::OnCreateButtonClicked);
}

CreateSceneWindow::~CreateSceneWindow() = default;

std::filesystem::path CreateSceneWindow::SceneFile(const QString& name) const
{
    // The extension is appended as text, so a dot in the name survives: "Level.1" becomes
    // "Level.1.zscene".
    return m_folder->Folder() / (name.toStdString() + SceneExtension);
}

QString CreateSceneWindow::NameRefusal(const QString& name) const
{
    const QFileInfo sceneFile(ToText(SceneFile(name)));
    return ZelvarEditor::GUI::QT::RenameRefusal(name, sceneFile);
}

void CreateSceneWindow::ShowScenePath()
{
    const QString name = QString::fromUtf8(m_ui->nameField->GetValue());
    m_ui->pathLabel->setText(ToText(SceneFile(name).lexically_normal()));
    m_ui->nameMessage->setText(NameRefusal(name));
}

void CreateSceneWindow::OnNameValidationChanged(bool isValid)
{
    m_valid = isValid;
    ShowScenePath();
    m_ui->createButton->setEnabled(m_valid);
}

void CreateSceneWindow::OnCreateButtonClicked()
{
    if (!m_valid)
    {
        return;
    }
    const QString name = QString::fromUtf8(m_ui->nameField->GetValue());
    const auto sceneFile = SceneFile(name);
    // The scene manager gets the path relative to the project, such as "Assets/Main.zscene".
    const std::string relative = std::filesystem::relative(sceneFile, m_projectPath).string();
    const auto scenes = ZelvarEditor::Core::GetSceneManager();
    if (m_purpose == Purpose::SaveAs)
    {
        // No unsaved-changes question here, as the open scene's current state is what gets
        // written. On failure the dialog stays open for another name or folder.
        std::string error;
        if (!scenes->SaveCurrentSceneAs(name.toStdString(), relative, &error))
        {
            QMessageBox::critical(this, windowTitle(), QString::fromStdString(error));
            return;
        }
        m_createdFile = sceneFile;
        accept();
        return;
    }
    // Without the tick the open scene is not replaced, so its unsaved changes need no answer.
    const bool open = m_ui->openCheckBox->isChecked();
    // The open scene's unsaved changes are offered for saving before the new scene replaces it.
    if (open && !ZelvarEditor::GUI::QT::ResolveUnsavedChanges(this))
    {
        return;
    }
    if (!scenes || !scenes->CreateScene(name.toStdString(), relative, open))
    {
        QMessageBox::warning(
            this, QStringLiteral("Create Scene"),
            QStringLiteral("The scene %1 could not be created; the console names the reason.")
                .arg(ToText(sceneFile)));
        return;
    }
    m_createdFile = sceneFile;
    accept();
}
