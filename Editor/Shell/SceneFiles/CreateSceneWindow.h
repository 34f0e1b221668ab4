// The "Create Scene" dialog: proposes a free scene name, starts in a given folder inside the
// project's Assets folder (the browser's), lets the user pick another one there and has the scene
// manager create the scene, optionally opening it.
// With the same name and folder rules it also saves the open scene under a new name ("Save As").
#pragma once

#include <QDialog>

#include <filesystem>
#include <memory>

namespace ZelvarEditor::GUI::QT
{
class AssetFolderChoice;
}

namespace Ui
{
class CreateSceneWindowClass;
}

class CreateSceneWindow : public QDialog
{
    Q_OBJECT

public:
    enum class Purpose
    {
        Create,
        SaveAs,
    };

    // `startFolder` outside the Assets folder (or empty) starts in Assets.
    explicit CreateSceneWindow(QWidget* parent = nullptr, Purpose purpose = Purpose::Create,
                               const std::filesystem::path& startFolder = {});
    ~CreateSceneWindow() override;

    // The scene file the dialog wrote; empty until it was accepted.
    const std::filesystem::path& CreatedFile() const { return m_createdFile; }

private slots:
    void OnCreateButtonClicked();
    void OnNameValidationChanged(bool isValid);

private:
    // The scene file a name stands for in the target folder.
    std::filesystem::path SceneFile(const QString& name) const;
    // Why `name` cannot name a new scene of the target folder, or an empty string when it can.
    QString NameRefusal(const QString& name) const;
    void ShowScenePath();

    Purpose m_purpose;
    std::unique_ptr<Ui::CreateSceneWindowClass> m_ui;
    std::filesystem::path m_projectPath;
    ZelvarEditor::GUI::QT::AssetFolderChoice* m_folder = nullptr;
    bool m_valid = true;
    std::filesystem::path m_createdFile;
};
