/*
 * Edits the compile settings of one shader and shows the outcome of its last compile. Settings
 * travel from the metadata stream into m_properties and on to the stage form; ApplyFields sends
 * them back the same way, emits the stream for saving and has the engine process the change. The
 * error text is read from the shader registry, both after that and whenever the registry reports a
 * compile of this shader.
 */
#include "ShaderInspecterWidget.h"

#include "ui_ShaderInspecterWidget.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineShaderRegistry.h>

namespace ZelvarEditor::GUI::QT
{
ShaderInspecterWidget::ShaderInspecterWidget(QWidget* parent, ZelvarEngine::SerializationStream* shaderData,
                                             ZelvarEngine::Guid shader)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::ShaderInspecterWidgetClass>()),
      m_data(shaderData),
      m_shader(shader)
{
    m_ui->setupUi(this);
    // The inspector window centres its inspector; this one takes the panel's whole width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Returning here leaves the signals unconnected, so ApplyFields, which dereferences m_data,
    // cannot be reached from the buttons.
    if (m_data == nullptr)
    {
        m_ui->buttonPanel->setEnabled(false);
        return;
    }
    // The record points into the stream's texts, so the stream must stay alive as long as this
    // widget uses m_properties.
    Core::EngineShaderRegistry::FillProperties(m_properties, *m_data);
    LoadFields();
    connect(m_ui->stageForm, &ShaderStageForm::Changed, this, &ShaderInspecterWidget::UpdateButtons);
    connect(m_ui->revertButton, &QPushButton::clicked, this, &ShaderInspecterWidget::LoadFields);
    connect(m_ui->compileButton, &QPushButton::clicked, this, &ShaderInspecterWidget::ApplyFields);
    // LoadFields ran before Changed was connected, so the buttons get their first state here.
    UpdateButtons();
    if (const auto shaders = Core::GetShaderRegistry())
    {
        m_compiledSubscription = {shaders,
                                  shaders->RegisterShaderCompiledCallback(
                                      [this](const Core::ShaderEntry& entry)
                                      {
                                          if (entry.uuid == m_shader)
                                          {
                                              ShowCompileResult();
                                          }
                                      }),
                                  &Core::EngineShaderRegistry::UnregisterShaderCompiledCallback};
    }
    ShowCompileResult();
}

ShaderInspecterWidget::~ShaderInspecterWidget() = default;

void ShaderInspecterWidget::LoadFields()
{
    m_ui->stageForm->Load(m_properties);
}

void ShaderInspecterWidget::UpdateButtons()
{
    // Compile depends on the stages being valid, even with nothing edited; Revert depends on the
    // form differing from the record.
    m_ui->compileButton->setEnabled(m_ui->stageForm->StagesValid());
    m_ui->revertButton->setEnabled(!m_ui->stageForm->Matches(m_properties));
}

void ShaderInspecterWidget::ApplyFields()
{
    m_ui->stageForm->Apply(m_properties);
    Core::EngineShaderRegistry::SerializeProperties(m_properties, *m_data);
    // The record's entries now point into the stream, which outlives the fields' texts.
    Core::EngineShaderRegistry::FillProperties(m_properties, *m_data);
    emit PropertyUpdates(m_data);
    m_ui->revertButton->setEnabled(false);
    // The saved metadata is newer than the compiled program: the core recompiles the shader and
    // hands the new program to its materials.
    if (Core::EngineApplication* application = Core::EngineApplication::m_appInstance)
    {
        // Leaves before ShowCompileResult, which would replace this message with the result of the
        // previous compile.
        if (application->IsApplyingAssetChanges())
        {
            // The saved metadata is picked up by the next processing of changes.
            m_ui->errorLabel->setText(
                QStringLiteral("An import is running; the shader compiles once it has finished."));
            return;
        }
        application->ProcessAssetChanges();
    }
    ShowCompileResult();
}

void ShaderInspecterWidget::ShowCompileResult()
{
    // A missing registry or an unknown shader clears the label, just as an empty error text does.
    const auto shaders = Core::GetShaderRegistry();
    const auto entry = shaders ? shaders->GetShaderEntry(m_shader) : std::nullopt;
    m_ui->errorLabel->setText(entry ? QString::fromStdString(entry->error) : QString());
}
}  // namespace ZelvarEditor::GUI::QT
