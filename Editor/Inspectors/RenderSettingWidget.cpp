#include "RenderSettingWidget.h"

#include "MaterialSlotField.h"
#include "QColorField.h"
#include "SceneEdit.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <QCheckBox>
#include <QVBoxLayout>

using ZelvarEditor::GUI::QT::ShowSceneEdit;

namespace
{
constexpr int32_t RayTracingProgramType = 1;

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
    : QWidget(parent), m_scene(std::move(scene))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(CreateMaterialSlotField(this, QStringLiteral("Global RT Material"),
                                              RayTracingProgramType, m_scene->globalRayTracingMaterial));
    AddBackgroundRow();
    AddSupportSwitch(QStringLiteral("Enable Ray Tracing Support"), m_scene->rayTracingSupportEnabled,
                     &SetRayTracingSupport);
    AddSupportSwitch(QStringLiteral("Enable Hybrid Rendering Support"), m_scene->hybridSupportEnabled,
                     &SetHybridSupport);
}

void RenderSettingWidget::AddBackgroundRow()
{
    auto* field = new QColorField(this, QStringLiteral("Hybrid Background Color"));
    field->SetValue(m_scene->color);
    connect(field, &QColorField::ValueChanged, this,
            [this](const ZelvarEngine::Color& color)
            {
                m_scene->color = color;
                ShowSceneEdit();
            });
    layout()->addWidget(field);
}

void RenderSettingWidget::AddSupportSwitch(const QString& text, bool checked, void (*apply)(bool))
{
    auto* box = new QCheckBox(text, this);
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this,
            [apply](bool enabled)
            {
                apply(enabled);
                ShowSceneEdit();
            });
    layout()->addWidget(box);
}
