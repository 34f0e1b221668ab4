// The "Create Material" dialog: one of the registered shader programs, a name and a folder inside
// the project's Assets folder (starting in the browser's); Create makes the material, writes its file and
// metadata, and registers it with the asset registry.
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
class AssetFolderChoice;

class MaterialCreationWindow : public QDialog
{
    Q_OBJECT

public:
    // Starts in `startFolder` when it lies inside the Assets folder, else in Assets.
    explicit MaterialCreationWindow(QWidget* parent = nullptr, const std::filesystem::path& startFolder = {});
    ~MaterialCreationWindow() override;

    // Makes `folder` the destination when it lies inside the Assets folder; otherwise shows why
    // beside Browse, and keeps the previous one. Browse ends here.
    void ChooseFolder(const std::filesystem::path& folder);
    // The material file the dialog wrote; empty until it was accepted.
    const std::filesystem::path& CreatedFile() const { return m_createdFile; }

private slots:
    void OnProgramIndexChanged(int index);
    void OnCreateButtonClicked();
    void OnNameValidationChanged(bool isValid);

private:
    std::filesystem::path MaterialFile(const QString& name) const;
    void ShowMaterialPath();
    void UpdateCreateButton();
    // Writes the material file and its metadata; on failure logs, tells the user and leaves
    // nothing behind.
    bool WriteFiles(const ZelvarEngine::Rendering::Material& material, const std::filesystem::path& file,
                    const ZelvarEngine::SerializationStream& metadata);

    std::unique_ptr<Ui::MaterialCreationWindowClass> m_ui;
    AssetFolderChoice* m_folder = nullptr;
    bool m_nameValid = false;
    std::filesystem::path m_createdFile;
    ZelvarEngine::Guid m_shaderUUID{};
    std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> m_program;
};
}  // namespace ZelvarEditor::GUI::QT
