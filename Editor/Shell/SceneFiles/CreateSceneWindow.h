// The "Create Scene" dialog: proposes a free scene name, lets the user pick a folder inside the
// project's Assets folder and has the scene manager create the scene, optionally opening it.
// With the same name and folder rules it also saves the open scene under a new name ("Save As").
#pragma once

#include <QDialog>

#include <filesystem>
#include <memory>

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

    explicit CreateSceneWindow(QWidget* parent = nullptr, Purpose purpose = Purpose::Create);
    ~CreateSceneWindow() override;

private slots:
    void OnBrowseButtonClicked();
    void OnCreateButtonClicked();
    void OnNameValidationChanged(bool isValid);

private:
    // The scene file a name stands for in the target folder.
    std::filesystem::path SceneFile(const QString& name) const;
    // Why `name` cannot name a new scene of the target folder, or an empty string when it can.
    QString NameRefusal(const QString& name) const;
    // A folder outside the project's Assets folder is refused with a message; the previous stays.
    void ChooseFolder(const std::filesystem::path& folder);
    void ShowScenePath();

    Purpose m_purpose;
    std::unique_ptr<Ui::CreateSceneWindowClass> m_ui;
    std::filesystem::path m_projectPath;
    std::filesystem::path m_targetFolder;
    bool m_valid = true;
};
