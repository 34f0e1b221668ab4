#include "GameEntityInspecterWidget.h"

#include "MeshMaterialWidget.h"
#include "SceneEdit.h"
#include "SplineRendererWidget.h"
#include "TransformWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int SectionTitlePointSize = 14;
constexpr int32_t RasterizationProgramType = 0;
constexpr int32_t RayTracingProgramType = 1;
constexpr int AddRendererMinimumWidth = 150;

const char* const AddRendererStyle =
    "QToolButton { background-color: #555555; color: white; border: 1px solid #666666; border-radius: 4px; "
    "padding: 4px 4px; }QToolButton:hover { background-color: #606060; border-color: #2a82da; }"
    "QToolButton:pressed { background-color: #2a82da; border-color: #2a82da; }QToolButton:disabled { "
    "background-color: #404040; color: #808080; border-color: #505050; }";
const char* const RendererMenuStyle =
    "QMenu { background-color: #2b2b2b; color: #ffffff; }QMenu::item:selected { background-color: #3c3c3c; }";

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

// A panel's content: a title above the widget that edits it.
QWidget* Titled(const QString& title, QWidget* body, QWidget* parent)
{
    auto* content = new QWidget(parent);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(SectionTitle(title, content), 0, Qt::AlignTop);
    layout->addWidget(body);
    return content;
}

// A panel's content when there is nothing to edit.
QLabel* Placeholder(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setContentsMargins(2, 2, 2, 2);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Drops a panel's content before the panel shows another.
void Discard(QWidget*& content)
{
    if (content)
    {
        content->hide();
        content->deleteLater();
    }
    content = nullptr;
}

}  // namespace

GameEntityInspecterWidget::GameEntityInspecterWidget(QWidget* parent,
                                                     std::shared_ptr<ZelvarEngine::GameEntity> entity)
    : QWidget(parent), m_entity(std::move(entity))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTransformPanel());
    layout->addWidget(CreateRendererPanel());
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
    Discard(m_rayTracingContent);
    QWidget* panel = m_rayTracingToggle->parentWidget();
    if (const auto& component = m_entity->rayTracingComponent)
    {
        m_rayTracingToggle->setText(QStringLiteral("Remove Ray Tracing Component"));
        m_rayTracingContent = Titled(QStringLiteral("Ray Tracing"),
                                     new RTComponentWidget(nullptr, component, RayTracingProgramType), panel);
    }
    else
    {
        m_rayTracingToggle->setText(QStringLiteral("Add Ray Tracing Component"));
        m_rayTracingContent = Placeholder(QStringLiteral("No Ray Tracing Component is attached"), panel);
    }
    m_rayTracingLayout->addWidget(m_rayTracingContent);
}

QWidget* GameEntityInspecterWidget::CreateRendererPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("rendererPanel"));
    panel->setStyleSheet(panel->styleSheet() + QStringLiteral("#rendererPanel {border: 1px solid #ffffff; "
                                                              "border-radius: 5px; padding: 5px; }"));
    m_rendererLayout = new QVBoxLayout(panel);
    m_rendererLayout->setContentsMargins(2, 2, 2, 2);
    m_rendererLayout->setSpacing(2);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(4, 4, 4, 4);
    header->setAlignment(Qt::AlignHCenter);
    m_addRenderer = new QToolButton(panel);
    m_addRenderer->setText(QStringLiteral("Add Renderer"));
    m_addRenderer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_addRenderer->setMinimumWidth(AddRendererMinimumWidth);
    m_addRenderer->setPopupMode(QToolButton::MenuButtonPopup);
    m_addRenderer->setStyleSheet(m_addRenderer->styleSheet() + QString::fromLatin1(AddRendererStyle));
    auto* menu = new QMenu(m_addRenderer);
    menu->setStyleSheet(QString::fromLatin1(RendererMenuStyle));
    connect(menu->addAction(QStringLiteral("Mesh Renderer")), &QAction::triggered, this,
            [this] { ReplaceRenderer(std::make_shared<ZelvarEngine::MeshRenderer>()); });
    connect(menu->addAction(QStringLiteral("Spline Renderer")), &QAction::triggered, this,
            [this] { ReplaceRenderer(std::make_shared<ZelvarEngine::SplineRenderer>()); });
    connect(menu->addAction(QStringLiteral("G Buffer Reflection Renderer")), &QAction::triggered, this,
            [this] { ReplaceRenderer(std::make_shared<ZelvarEngine::GBufferRTReflectionRenderer>()); });
    m_addRenderer->setMenu(menu);
    m_removeRenderer = new QPushButton(QStringLiteral("Remove Renderer"), panel);
    connect(m_removeRenderer, &QPushButton::clicked, this, [this] { ReplaceRenderer(nullptr); });
    header->addWidget(m_addRenderer);
    header->addWidget(m_removeRenderer);
    m_rendererLayout->addLayout(header);
    m_rendererLayout->setAlignment(header, Qt::AlignVCenter);
    RefreshRenderer();
    return panel;
}

void GameEntityInspecterWidget::ReplaceRenderer(std::shared_ptr<ZelvarEngine::Renderer> renderer)
{
    m_entity->renderer = std::move(renderer);
    RefreshRenderer();
    ShowSceneEdit();
}

void GameEntityInspecterWidget::RefreshRenderer()
{
    Discard(m_rendererContent);
    QWidget* panel = m_removeRenderer->parentWidget();
    m_addRenderer->setVisible(!m_entity->renderer);
    m_removeRenderer->setVisible(m_entity->renderer != nullptr);
    m_rendererContent = m_entity->renderer ? CreateRendererContent(panel)
                                           : Placeholder(QStringLiteral("No Renderer is attached"), panel);
    m_rendererLayout->addWidget(m_rendererContent);
}

QWidget* GameEntityInspecterWidget::CreateRendererContent(QWidget* parent)
{
    const auto& renderer = m_entity->renderer;
    if (const auto mesh = std::dynamic_pointer_cast<ZelvarEngine::MeshRenderer>(renderer))
    {
        return Titled(QStringLiteral("Mesh Renderer"),
                      new MeshRendererWidget(nullptr, mesh, RasterizationProgramType), parent);
    }
    if (const auto spline = std::dynamic_pointer_cast<ZelvarEngine::SplineRenderer>(renderer))
    {
        return Titled(QStringLiteral("Spline Renderer"), new SplineRendererWidget(nullptr, spline), parent);
    }
    if (const auto gBuffer = std::dynamic_pointer_cast<ZelvarEngine::GBufferRTReflectionRenderer>(renderer))
    {
        return Titled(QStringLiteral("G Buffer Renderer"),
                      new GBufferRendererWidget(nullptr, gBuffer, RasterizationProgramType), parent);
    }
    return Placeholder(QStringLiteral("No GUI is available for this renderer"), parent);
}
}  // namespace ZelvarEditor::GUI::QT
