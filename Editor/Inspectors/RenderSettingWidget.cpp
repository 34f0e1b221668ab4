#include "RenderSettingWidget.h"

#include "SceneEdit.h"
#include "SceneFieldBinding.h"
#include "ui_RenderSettingWidget.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <QCheckBox>

using ZelvarEditor::GUI::QT::ShowSceneEdit;

namespace
{
void SetRayTracingSupport(bool enabled)
{
    if (const auto scenes = ZelvarEditor::Core::GetSceneManager())
    {
        scenes->SetRayTracingSupportEnabled(enabled);
    }
}

void SetHybridSupport(bool enabled)
{
    if (const auto scenes = ZelvarEditor::Core::GetSceneManager())
    {
        scenes->SetHybridSupportEnabled(enabled);
    }
}
}  // namespace

RenderSettingWidget::RenderSettingWidget(std::shared_ptr<ZelvarEngine::Scene> scene, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RenderSettingWidgetClass>()), m_scene(std::move(scene))
{
    m_ui->setupUi(this);
    m_ui->verticalLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BindMaterialField({}, *m_ui->globalRTMaterialField, m_scene->globalRayTracingMaterial,
                      WriteMember(m_scene, &ZelvarEngine::Scene::globalRayTracingMaterial));
    BindColorField({}, *m_ui->hybridBackgroundColorField, m_scene->color,
                   [this](const ZelvarEngine::Color& color) { m_scene->color = color; });
    ConnectSupportSwitch(m_ui->rayTracingSupportBox, m_scene->rayTracingSupportEnabled,
                         &SetRayTracingSupport);
    ConnectSupportSwitch(m_ui->hybridSupportBox, m_scene->hybridSupportEnabled, &SetHybridSupport);
}

RenderSettingWidget::~RenderSettingWidget() = default;

void RenderSettingWidget::ConnectSupportSwitch(QCheckBox* box, bool checked, void (*apply)(bool))
{
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this,
            [apply](bool enabled)
            {
                apply(enabled);
                ShowSceneEdit();
            });
}
