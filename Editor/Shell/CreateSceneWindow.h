// The "Create Scene" dialog: proposes a free scene name, lets the user pick a folder inside the
// project's Assets folder and has the scene manager create the scene, optionally opening it.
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
    explicit CreateSceneWindow(QWidget* parent = nullptr);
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

    std::unique_ptr<Ui::CreateSceneWindowClass> m_ui;
    std::filesystem::path m_projectPath;
    std::filesystem::path m_targetFolder;
    bool m_valid = true;
};
