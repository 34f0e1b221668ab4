#include "GameEntityInspecterWidget.h"

#include "MeshMaterialWidget.h"
#include "SceneEdit.h"
#include "TransformWidget.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int SectionTitlePointSize = 14;
constexpr int32_t RayTracingProgramType = 1;

QLabel* SectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = title->font();
    font.setPointSize(SectionTitlePointSize);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    return title;
}
}  // namespace

GameEntityInspecterWidget::GameEntityInspecterWidget(QWidget* parent,
                                                     std::shared_ptr<ZelvarEngine::GameEntity> entity)
    : QWidget(parent), m_entity(std::move(entity))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTransformPanel());
    layout->addWidget(CreateRayTracingPanel());
    layout->addStretch(1);
}

QWidget* GameEntityInspecterWidget::CreateTransformPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("transformPanel"));
    panel->setStyleSheet(
        QStringLiteral("#transformPanel { border: 1px solid #ffffff; border-radius: 5px; padding: 5px; }"));
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(SectionTitle(QStringLiteral("Transform"), panel), 0, Qt::AlignTop);
    auto* transform = new TransformWidget(panel);
    transform->SetTransform(m_entity->transform);
    layout->addWidget(transform, 0, Qt::AlignTop);
    connect(transform, &TransformWidget::ValueChanged, this, [] { ShowSceneEdit(); });
    return panel;
}

QWidget* GameEntityInspecterWidget::CreateRayTracingPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("rtPanel"));
    panel->setStyleSheet(
        panel->styleSheet() +
        QStringLiteral("#rtPanel { border: 1px solid #ffffff; border-radius: 5px; padding: 5px; }"));
    m_rayTracingLayout = new QVBoxLayout(panel);
    m_rayTracingLayout->setContentsMargins(2, 2, 2, 2);
    m_rayTracingLayout->setSpacing(2);
    m_rayTracingToggle = new QPushButton(panel);
    m_rayTracingLayout->addWidget(m_rayTracingToggle);
    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_rayTracingLayout->addWidget(line);
    connect(m_rayTracingToggle, &QPushButton::clicked, this, &GameEntityInspecterWidget::OnRayTracingToggled);
    RefreshRayTracing();
    return panel;
}

void GameEntityInspecterWidget::OnRayTracingToggled()
{
    if (m_entity->rayTracingComponent)
    {
        m_entity->rayTracingComponent.reset();
    }
    else
    {
        m_entity->rayTracingComponent = std::make_shared<ZelvarEngine::RayTracingComponent>();
    }
    RefreshRayTracing();
    ShowSceneEdit();
}

void GameEntityInspecterWidget::RefreshRayTracing()
{
    if (m_rayTracingContent)
    {
        m_rayTracingContent->hide();
        m_rayTracingContent->deleteLater();
    }
    QWidget* panel = m_rayTracingToggle->parentWidget();
    if (const auto& component = m_entity->rayTracingComponent)
    {
        m_rayTracingToggle->setText(QStringLiteral("Remove Ray Tracing Component"));
        m_rayTracingContent = new QWidget(panel);
        auto* layout = new QVBoxLayout(m_rayTracingContent);
        layout->addWidget(SectionTitle(QStringLiteral("Ray Tracing"), m_rayTracingContent), 0, Qt::AlignTop);
        layout->addWidget(new RTComponentWidget(m_rayTracingContent, component, RayTracingProgramType));
    }
    else
    {
        m_rayTracingToggle->setText(QStringLiteral("Add Ray Tracing Component"));
        auto* label = new QLabel(QStringLiteral("No Ray Tracing Component is attached"), panel);
        label->setContentsMargins(2, 2, 2, 2);
        label->setAlignment(Qt::AlignCenter);
        m_rayTracingContent = label;
    }
    m_rayTracingLayout->addWidget(m_rayTracingContent);
}
}  // namespace ZelvarEditor::GUI::QT
