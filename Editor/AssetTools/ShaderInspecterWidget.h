// Shows a shader's program type and entry points from its metadata's "data" object and lets the
// user change them: Compile hands the rewritten object to the inspector window (which saves the
// metadata), has the editor core recompile the shader and shows the compiler's error text. The
// text follows every compile of the shader, also of edits saved by other programs.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/ShaderTypes.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QWidget>

#include <memory>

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
    // object of the shader `shader`.
    ShaderInspecterWidget(QWidget* parent, ZelvarEngine::SerializationStream* shaderData,
                          ZelvarEngine::Guid shader);
    ~ShaderInspecterWidget() override;

signals:
    // Compile rewrote `stream`; the receiver saves it as the metadata's "data" object.
    void PropertyUpdates(ZelvarEngine::SerializationStream* stream);

private:
    void LoadFields();
    void UpdateButtons();
    void ApplyFields();
    // Shows the error of the shader's last compile (empty when it compiled).
    void ShowCompileResult();

    std::unique_ptr<Ui::ShaderInspecterWidgetClass> m_ui;
    ZelvarEngine::ShaderCompileProperties m_properties;
    ZelvarEngine::SerializationStream* m_data;
    ZelvarEngine::Guid m_shader;
    Core::CallbackSubscription m_compiledSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
