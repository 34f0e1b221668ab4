#include "ShaderInspecterWidget.h"

#include "AssetChanges.h"
#include "ui_ShaderInspecterWidget.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEditor/UnsavedAssets.h>

#include <QPointer>

namespace ZelvarEditor::GUI::QT
{
ShaderInspecterWidget::ShaderInspecterWidget(QWidget* parent, ZelvarEngine::SerializationStream* shaderData,
                                             ZelvarEngine::Guid shader, std::filesystem::path path)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::ShaderInspecterWidgetClass>()),
      m_data(shaderData),
      m_shader(shader),
      m_path(std::move(path))
{
    m_ui->setupUi(this);
    m_ui->keptSettingsLabel->setVisible(false);
    // The inspector window centres its inspector; this one takes the panel's whole width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_data == nullptr)
    {
        m_ui->buttonPanel->setEnabled(false);
        return;
    }
    Core::EngineShaderRegistry::FillProperties(m_properties, *m_data);
    LoadFields();
    connect(m_ui->stageForm, &ShaderStageForm::Changed, this, &ShaderInspecterWidget::UpdateButtons);
    connect(m_ui->revertButton, &QPushButton::clicked, this, &ShaderInspecterWidget::RevertFields);
    connect(m_ui->compileButton, &QPushButton::clicked, this, &ShaderInspecterWidget::ApplyFields);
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

ShaderInspecterWidget::~ShaderInspecterWidget()
{
    // The form's edits go with it.
    if (const auto unsaved = Core::GetUnsavedAssets())
    {
        unsaved->MarkSaved(m_path);
    }
}

void ShaderInspecterWidget::LoadFields()
{
    m_ui->stageForm->Load(m_properties);
}

void ShaderInspecterWidget::UpdateButtons()
{
    m_ui->compileButton->setEnabled(m_ui->stageForm->StagesValid());
    const bool unsavedSettings = HasUnsavedSettings();
    m_ui->revertButton->setEnabled(unsavedSettings);
    const auto unsaved = Core::GetUnsavedAssets();
    if (!unsaved || m_path.empty())
    {
        return;
    }
    if (!unsavedSettings)
    {
        unsaved->MarkSaved(m_path);
        return;
    }
    Core::UnsavedAsset asset;
    asset.kind = Core::UnsavedAssetKind::ShaderSettings;
    asset.path = m_path;
    // The entry lives no longer than this form: the destructor takes it out.
    asset.save = [this, path = m_path](std::string& error)
    {
        if (!ApplyFields())
        {
            error = "The settings of shader " + path.string() + " were still compiling; save again.";
            return false;
        }
        if (!m_triedError.empty())
        {
            error = "The settings of shader " + m_path.string() + " did not compile: " + m_triedError;
        }
        return m_triedError.empty();
    };
    asset.discard = [this] { RevertFields(); };
    unsaved->MarkEdited(std::move(asset));
}

void ShaderInspecterWidget::RevertFields()
{
    m_triedError.clear();
    LoadFields();
    ShowCompileResult();
}

bool ShaderInspecterWidget::ApplyFields()
{
    // The window handles events while the shader compiles: one compile at a time.
    if (m_compiling)
    {
        return false;
    }
    const ZelvarEngine::SerializationStream saved = *m_data;
    ZelvarEngine::ShaderCompileProperties tried = m_properties;
    m_ui->stageForm->Apply(tried);
    Core::EngineShaderRegistry::SerializeProperties(tried, *m_data);
    Compile compile = SaveAndRecompile();
    if (compile == Compile::Done)
    {
        const auto shaders = Core::GetShaderRegistry();
        const auto entry = shaders ? shaders->GetShaderEntry(m_shader) : std::nullopt;
        m_triedError = entry ? entry->error : std::string();
        if (!m_triedError.empty())
        {
            // Settings that do not compile are never the saved ones: the next start would break
            // every material of the shader. The form keeps them for mending; Revert shows the saved
            // ones.
            *m_data = saved;
            compile = SaveAndRecompile();
        }
    }
    if (compile == Compile::InspectorGone)
    {
        // Another asset was chosen while the shader compiled; the console has the compiler's word.
        return false;
    }
    // The record's entries now point into the stream, which outlives the fields' texts.
    Core::EngineShaderRegistry::FillProperties(m_properties, *m_data);
    UpdateButtons();
    ShowCompileResult();
    if (compile == Compile::Waiting)
    {
        // The saved metadata is picked up by the next processing of changes.
        m_ui->errorLabel->setText(
            QStringLiteral("An import is running; the shader compiles once it has finished."));
    }
    return true;
}

ShaderInspecterWidget::Compile ShaderInspecterWidget::SaveAndRecompile()
{
    emit PropertyUpdates(m_data);
    // The saved metadata is newer than the compiled program: the core recompiles the shader and
    // hands the new program to its materials, while the window goes on (the status bar names the
    // compile once it takes a while).
    const QPointer<ShaderInspecterWidget> alive(this);
    m_compiling = true;
    m_ui->propertiesContainer->setEnabled(false);
    m_ui->buttonPanel->setEnabled(false);
    const bool waiting = ApplyAssetChanges(
        this, QStringLiteral("Compiling %1...").arg(QString::fromStdString(m_path.filename().string())));
    if (!alive)
    {
        return Compile::InspectorGone;
    }
    m_compiling = false;
    m_ui->propertiesContainer->setEnabled(true);
    m_ui->buttonPanel->setEnabled(true);
    return waiting ? Compile::Waiting : Compile::Done;
}

void ShaderInspecterWidget::ShowCompileResult()
{
    const auto shaders = Core::GetShaderRegistry();
    const auto entry = shaders ? shaders->GetShaderEntry(m_shader) : std::nullopt;
    const std::string error = !m_triedError.empty() ? m_triedError : entry ? entry->error : std::string();
    m_ui->errorLabel->setText(QString::fromStdString(error));
    m_ui->keptSettingsLabel->setVisible(!m_triedError.empty());
}

bool ShaderInspecterWidget::HasUnsavedSettings() const
{
    return m_data != nullptr && !m_ui->stageForm->Matches(m_properties);
}
}  // namespace ZelvarEditor::GUI::QT
