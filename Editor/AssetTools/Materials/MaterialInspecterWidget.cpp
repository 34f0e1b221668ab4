/*
 * Binds a set of edit fields to one registered material. RebuildFields is the centre: it runs on
 * construction, when the registry reports the material changed and when it is replaced, and it
 * ends either in value fields or in a message with Save disabled. A field's signal writes straight
 * into the shared material and then calls ShowEdit, which records the unsaved state and asks for
 * new frames. Save writes the file and then marks that state as saved.
 */
#include "MaterialInspecterWidget.h"

#include "MaterialFiles.h"
#include "MaterialPreview.h"
#include "ui_MaterialInspecterWidget.h"

#include <QColorField.h>
#include <QFloatField.h>
#include <QTextureField.h>

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QLabel>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// The empty check comes first because front() is undefined on an empty string; an empty name
// counts as editable.
bool IsProgramOwn(const std::string& name)
{
    return !name.empty() && name.front() == '_';
}

QString FileText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}
}  // namespace

MaterialInspecterWidget::MaterialInspecterWidget(QWidget* parent,
                                                 const ZelvarEngine::SerializationStream* metadata,
                                                 std::filesystem::path path)
    : QWidget(parent), m_ui(std::make_unique<Ui::MaterialInspecterWidgetClass>()), m_path(std::move(path))
{
    m_ui->setupUi(this);
    // The inspector window centres its inspector; this one takes the panel's whole width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ui->dataFieldsLayout->setAlignment(Qt::AlignTop);
    m_ui->splitter->setStretchFactor(1, 1);
    const auto registry = Core::GetAssetManager();
    // Without metadata or a registry m_material stays null, and RebuildFields below shows the
    // missing material message.
    if (metadata != nullptr && registry)
    {
        m_uuid = metadata->GetGuid("uuid");
        m_material = registry->GetMaterial(m_uuid);
        m_materialChanged = {registry,
                             registry->RegisterMaterialChangedCallback(
                                 [this](const std::shared_ptr<ZelvarEngine::Rendering::Material>& changed)
                                 {
                                     // May run on any thread: only the comparison happens here.
                                     if (changed && changed == m_material)
                                     {
                                         // Queuing moves the rebuild to the widget's own thread,
                                         // where widgets may be created and deleted. Qt drops the
                                         // queued call if the widget is destroyed first.
                                         QMetaObject::invokeMethod(
                                             this, [this] { RebuildFields(); }, Qt::QueuedConnection);
                                     }
                                 }),
                             &Core::AssetRegistry::UnregisterMaterialChangedCallback};
        // A recompiled shader of another layout gives the material a new object.
        m_materialReplaced = {registry,
                              registry->RegisterMaterialReplacedCallback(
                                  [this](const auto& previous, const auto& replacement)
                                  {
                                      if (previous == m_material)
                                      {
                                          // The pointer is swapped before the rebuild because
                                          // RebuildFields reads it, and the changed callback above
                                          // compares against it from then on.
                                          m_material = replacement;
                                          RebuildFields();
                                      }
                                  }),
                              &Core::AssetRegistry::UnregisterMaterialReplacedCallback};
    }
    connect(m_ui->saveButton, &QPushButton::clicked, this, &MaterialInspecterWidget::Save);
    RebuildFields();
}

MaterialInspecterWidget::~MaterialInspecterWidget()
{
    // Both callbacks capture `this`, so they are ended before the members they use are destroyed.
    m_materialChanged.Reset();
    m_materialReplaced.Reset();
}

MaterialPreview* MaterialInspecterWidget::Preview() const
{
    return m_ui->context;
}

void MaterialInspecterWidget::RebuildFields()
{
    // takeAt gives up the layout item but does not delete its widget, so both are deleted here. It
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_ui->dataFieldsLayout->takeAt(0))
    {
        delete item->widget();
        delete item;
    }
    // Set before the checks below, so the preview follows the material even when a problem message
    // replaces the fields.
    m_ui->context->SetMaterial(m_material);
    if (!m_material)
    {
        ShowProblem(QStringLiteral("Missing Material"),
                    QStringLiteral("The material %1 is not loaded; the console names the reason.")
                        .arg(FileText(m_path)));
        return;
    }
    const auto shaders = Core::GetShaderRegistry();
    const auto entry = shaders ? shaders->GetShaderEntry(m_material->shaderUUID) : std::nullopt;
    if (!entry)
    {
        ShowProblem(QStringLiteral("Missing Shader"),
                    QStringLiteral("This material's shader program does not exist"));
        return;
    }
    const QString programText = QStringLiteral("Program: ") + QString::fromStdString(entry->name);
    // Here the registry knows the shader but the material holds no program, so the entry's error
    // text is shown.
    if (!m_material->program)
    {
        ShowProblem(programText, QStringLiteral("This material's shader program has compilation error:\n") +
                                     QString::fromStdString(entry->error));
        return;
    }
    m_ui->programLabel->setText(programText);
    AddValueFields();
    // An earlier rebuild may have ended in ShowProblem, which disables the button.
    m_ui->saveButton->setEnabled(true);
}

void MaterialInspecterWidget::AddValueFields()
{
    for (const auto& [name, property] : m_material->properties)
    {
        if (IsProgramOwn(name))
        {
            continue;
        }
        const QString label = QString::fromStdString(name);
        // The byte size alone picks the field: 4 bytes give a float field and 16 a colour field,
        // while a 12-byte value matches neither and gets no field.
        if (property.size == sizeof(float))
        {
            auto* field = new QFloatField(m_ui->dataFields);
            field->setLabelText(label);
            float value = 0.0f;
            m_material->GetFloat(name, value);
            // The value is set before the signal is connected, so filling the field cannot mark
            // the material as edited.
            field->setValue(value);
            // The handler outlives this loop, so it captures its own copy of the name instead of
            // the loop's reference.
            connect(field, &QFloatField::ValueChanged, this,
                    [this, name = name](float changed)
                    {
                        m_material->SetFloat(name, changed);
                        ShowEdit();
                    });
            m_ui->dataFieldsLayout->addWidget(field);
        }
        else if (property.size == sizeof(ZelvarEngine::Color))
        {
            auto* field = new QColorField(m_ui->dataFields, label);
            ZelvarEngine::Color value{};
            m_material->GetColor(name, value);
            field->SetValue(value);
            connect(field, &QColorField::ValueChanged, this,
                    [this, name = name](ZelvarEngine::Color changed)
                    {
                        m_material->SetColor(name, changed);
                        ShowEdit();
                    });
            m_ui->dataFieldsLayout->addWidget(field);
        }
    }
    for (const auto& [name, slot] : m_material->textures)
    {
        if (IsProgramOwn(name))
        {
            continue;
        }
        auto* field = new QTextureField(m_ui->dataFields, QString::fromStdString(name));
        field->SetValue(slot.texture);
        connect(field, &QTextureField::ValueChanged, this,
                [this, name = name](std::shared_ptr<ZelvarEngine::Texture2D> texture)
                {
                    m_material->SetTexture(name, std::move(texture));
                    ShowEdit();
                });
        m_ui->dataFieldsLayout->addWidget(field);
    }
}

void MaterialInspecterWidget::ShowProblem(const QString& programText, const QString& message)
{
    m_ui->programLabel->setText(programText);
    auto* label = new QLabel(message, m_ui->dataFields);
    label->setObjectName(QStringLiteral("problemLabel"));
    label->setWordWrap(true);
    m_ui->dataFieldsLayout->addWidget(label);
    m_ui->saveButton->setEnabled(false);
}

void MaterialInspecterWidget::ShowEdit()
{
    if (const auto unsaved = Core::GetUnsavedAssets())
    {
        // The entry is built anew on each edit from the UUID and the path, so it holds no pointer
        // to this widget and still works after the inspector closes.
        unsaved->MarkEdited(UnsavedMaterial(m_uuid, m_path));
    }
    m_ui->context->RenderFrame();
    if (const auto scenes = Core::GetSceneManager())
    {
        scenes->RequestRender();
    }
}

void MaterialInspecterWidget::Save()
{
    std::string error;
    // For "Rock.zmat" the check looks for "Rock.zmat.json". With an error_code, exists returns
    // false instead of throwing, so a path that cannot be queried also ends in the failure branch.
    std::error_code missing;
    // A file moved or deleted meanwhile is never written anew without its metadata.
    if (!std::filesystem::exists(m_path.string() + ".json", missing))
    {
        error = "it no longer exists (moved or deleted)";
    }
    // The order matters: the write comes last, so it is not tried after a failed check, and the
    // material is tested before it is dereferenced.
    if (!error.empty() || !m_material || !SaveMaterialFile(*m_material, m_path, error))
    {
        // Both texts go into one arg call, so a "%2" inside the path is not mistaken for the
        // second placeholder.
        const QString message = QStringLiteral("The material %1 could not be saved: %2")
                                    .arg(FileText(m_path), QString::fromStdString(error));
        ZelvarEngine::Logger::LogError(message.toStdString());
        m_ui->saveMessage->setText(message);
        return;
    }
    m_ui->saveMessage->clear();
    if (const auto unsaved = Core::GetUnsavedAssets())
    {
        // Reached after a successful write; a failed save returns above and leaves the material
        // among the unsaved assets.
        unsaved->MarkSaved(m_path);
    }
}
}  // namespace ZelvarEditor::GUI::QT
