// The "Create Material" dialog: one of the registered shader programs, a name and a folder inside
// the project's Assets folder; Create makes the material, writes its file and metadata, and
// registers it with the asset registry.
#pragma once

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Rendering/Shader.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QDialog>

#include <filesystem>
#include <memory>

namespace Ui
{
class MaterialCreationWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class MaterialCreationWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MaterialCreationWindow(QWidget* parent = nullptr);
    ~MaterialCreationWindow() override;

    // Makes `folder` the destination when it lies inside the Assets folder; otherwise logs and
    // shows why, and keeps the previous one. Browse ends here.
    void ChooseFolder(const std::filesystem::path& folder);

private slots:
    void OnProgramIndexChanged(int index);
    void OnCreateButtonClicked();
    void OnNameValidationChanged(bool isValid);

private:
    std::filesystem::path MaterialFile(const QString& name) const;
    void ShowMaterialPath();
    void UpdateCreateButton();
    void OnBrowse();
    // Writes the material file and its metadata; on failure logs, tells the user and leaves
    // nothing behind.
    bool WriteFiles(const ZelvarEngine::Rendering::Material& material, const std::filesystem::path& file,
                    const ZelvarEngine::SerializationStream& metadata);

    std::unique_ptr<Ui::MaterialCreationWindowClass> m_ui;
    std::filesystem::path m_assetsFolder;
    std::filesystem::path m_targetFolder;
    bool m_nameValid = false;
    ZelvarEngine::Guid m_shaderUUID{};
    std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> m_program;
};
}  // namespace ZelvarEditor::GUI::QT
