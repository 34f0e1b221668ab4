// The "Create Shader" dialog: a free file name in a folder inside the project's Assets folder
// (the browser's, or "Assets/Shaders"), a program type and its entry points; Create has the editor
// core write and compile the shader.
#pragma once

#include <ZelvarEngine/Rendering/ShaderTypes.h>

#include <QDialog>

#include <filesystem>
#include <memory>

namespace Ui
{
class ShaderCreationWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class AssetFolderChoice;

class ShaderCreationWindow : public QDialog
{
    Q_OBJECT

public:
    // Starts in `startFolder` when it lies inside the Assets folder, else in "Assets/Shaders".
    explicit ShaderCreationWindow(QWidget* parent = nullptr, const std::filesystem::path& startFolder = {});
    ~ShaderCreationWindow() override;

    // The shader source the dialog wrote; empty until it was accepted.
    const std::filesystem::path& CreatedFile() const { return m_createdFile; }

private:
    // Whether `name` is an identifier that names no shader file of the folder yet.
    bool IsFreeName(const QString& name) const;
    void ShowFolder();
    void UpdateCreateButton();
    void OnCreate();

    std::unique_ptr<Ui::ShaderCreationWindowClass> m_ui;
    AssetFolderChoice* m_folder = nullptr;
    std::filesystem::path m_createdFile;
    ZelvarEngine::ShaderCompileProperties m_properties;
};
}  // namespace ZelvarEditor::GUI::QT
