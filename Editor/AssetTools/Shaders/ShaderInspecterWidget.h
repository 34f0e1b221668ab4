// Shows a shader's program type and entry points from its metadata's "data" object and lets the
// user change them: Compile hands the rewritten object to the inspector window (which saves the
// metadata), has the editor core recompile the shader and shows the compiler's error text. Settings
// that fail to compile are not kept as the saved ones: the metadata goes back to the last saved
// settings, the form keeps the failed ones for mending, and Revert shows the saved ones. The error text
// follows every compile of the shader, also of edits saved by other programs.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/ShaderTypes.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

namespace Ui
{
class ShaderInspecterWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
class ShaderInspecterWidget : public QWidget
{
    Q_OBJECT

public:
    // `shaderData` (not owned, may be null: only the empty form is shown) is the metadata's "data"
    // object of the shader `shader` in the file `path`. While the form differs from the saved
    // settings, the shader is one of the unsaved assets.
    ShaderInspecterWidget(QWidget* parent, ZelvarEngine::SerializationStream* shaderData,
                          ZelvarEngine::Guid shader, std::filesystem::path path);
    ~ShaderInspecterWidget() override;

    // Whether the form shows settings other than the saved ones.
    bool HasUnsavedSettings() const;

signals:
    // Compile rewrote `stream`; the receiver saves it as the metadata's "data" object.
    void PropertyUpdates(ZelvarEngine::SerializationStream* stream);

private:
    void LoadFields();
    // Offers Revert while the form differs from the saved settings, and keeps the shader's entry
    // among the unsaved assets in step with that.
    void UpdateButtons();
    // Saves and compiles the form's settings; false when a compile already runs (then nothing is
    // done) and when the inspector was deleted during its compile.
    bool ApplyFields();
    // Shows the saved settings again and forgets a failed compile of other ones.
    void RevertFields();
    enum class Compile
    {
        Done,
        // An import or another application of changes runs: the compile follows it.
        Waiting,
        // The inspector was deleted while the window handled events during the compile.
        InspectorGone,
    };
    // Hands the "data" object to be saved and has the core recompile the shader, with the window
    // handling events meanwhile and the form disabled.
    Compile SaveAndRecompile();
    // Shows the error of the last compile the user asked for, or of the saved settings'.
    void ShowCompileResult();

    std::unique_ptr<Ui::ShaderInspecterWidgetClass> m_ui;
    ZelvarEngine::ShaderCompileProperties m_properties;
    ZelvarEngine::SerializationStream* m_data;
    ZelvarEngine::Guid m_shader;
    std::filesystem::path m_path;
    // The compiler's complaint about the settings the form shows, which were not saved.
    std::string m_triedError;
    bool m_compiling = false;
    Core::CallbackSubscription m_compiledSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
