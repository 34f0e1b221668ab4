/*
 * Fills the panel from the scene once, in the constructor, and sends later changes through
 * WriteFieldEdit to the panel's undo stack. The material and the colour are written straight into
 * the scene object, while the two switches go through the scene manager, which is looked up at
 * each write. Undo and redo use the same writing functions as the edit itself.
 */
#include "RenderSettingWidget.h"

#include "SceneFieldBinding.h"
#include "ui_RenderSettingWidget.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <QCheckBox>

namespace
{
// A free function with no captured state, so the undo steps that keep it do not depend on the
// panel. Without a scene manager the write is dropped.
void SetRayTracingSupport(const bool& enabled)
{
    if (const auto scenes = ZelvarEditor::Core::GetSceneManager())
    {
        scenes->SetRayTracingSupportEnabled(enabled);
    }
}

void SetHybridSupport(const bool& enabled)
{
    if (const auto scenes = ZelvarEditor::Core::GetSceneManager())
    {
        scenes->SetHybridSupportEnabled(enabled);
    }
}
}  // namespace

RenderSettingWidget::RenderSettingWidget(std::shared_ptr<ZelvarEngine::Scene> scene, QWidget* parent,
                                         ZelvarEditor::GUI::QT::SceneUndoStack* undoStack)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::RenderSettingWidgetClass>()),
      m_scene(std::move(scene)),
      m_undoStack(ZelvarEditor::GUI::QT::StackForPanel(undoStack, this))
{
    m_ui->setupUi(this);
    m_ui->verticalLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const FieldEdits edits{m_undoStack, QStringLiteral("Render Settings")};
    BindMaterialField(edits, *m_ui->globalRTMaterialField, m_scene->globalRayTracingMaterial,
                      WriteMember(m_scene, &ZelvarEngine::Scene::globalRayTracingMaterial));
    BindColorField(edits, *m_ui->hybridBackgroundColorField, m_scene->color,
                   WriteMember(m_scene, &ZelvarEngine::Scene::color));
    ConnectSupportSwitch(m_ui->rayTracingSupportBox, m_scene->rayTracingSupportEnabled, &SetRayTracingSupport,
                         QStringLiteral("Ray Tracing Support"));
    ConnectSupportSwitch(m_ui->hybridSupportBox, m_scene->hybridSupportEnabled, &SetHybridSupport,
                         QStringLiteral("Hybrid Rendering Support"));
}

RenderSettingWidget::~RenderSettingWidget() = default;

void RenderSettingWidget::ConnectSupportSwitch(QCheckBox* box, bool checked, void (*apply)(const bool&),
                                               const QString& what)
{
    // Set before the connection is made, so showing the stored state pushes no step.
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this,
            [this, apply, what](bool enabled)
            {
                // A toggle always flips the box, so the value before is the negation: ticking
                // gives false to true and the text "Enable Ray Tracing Support". A fresh edit
                // number for each toggle keeps two of them from merging.
                WriteFieldEdit<bool>(
                    {m_undoStack},
                    (enabled ? QStringLiteral("Enable %1") : QStringLiteral("Disable %1")).arg(what),
                    !enabled, enabled, apply, ZelvarEditor::GUI::QT::ValueEditCommand::NewEdit());
            });
}
