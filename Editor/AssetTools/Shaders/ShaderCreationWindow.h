// The "Create Shader" dialog: a free file name in the project's "Assets/Shaders" folder, a
// program type and its entry points; Create has the editor core write and compile the shader.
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
class ShaderCreationWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ShaderCreationWindow(QWidget* parent = nullptr);
    ~ShaderCreationWindow() override;

private:
    // Whether `name` is an identifier that names no shader file of the folder yet.
    bool IsFreeName(const QString& name) const;
    void UpdateCreateButton();
    void OnCreate();

    std::unique_ptr<Ui::ShaderCreationWindowClass> m_ui;
    std::filesystem::path m_shaderFolder;
    ZelvarEngine::ShaderCompileProperties m_properties;
};
}  // namespace ZelvarEditor::GUI::QT
