/*
 * Shows one entity's transform, renderer and ray-tracing component, and turns adding or removing a
 * component into undoable commands. The buttons and the menu do not touch the panels themselves:
 * they push a command, and the stack's indexChanged signal leads to OnUndoStackChanged, which
 * rebuilds the panels from the entity. Undo and redo take the same path, so the entity stays the
 * single source of what is shown. Field edits inside the panels reach the same stack through
 * FieldEditsOfEntity.
 */
#include "GameEntityInspecterWidget.h"

#include "MeshMaterialWidget.h"
#include "ReplaceComponentCommand.h"
#include "SplineRendererWidget.h"
#include "TransformBinding.h"
#include "ui_GameEntityInspecterWidget.h"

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
// The mesh and G-buffer widgets are given the rasterization type, the ray-tracing component's
// widget the other one.
constexpr int32_t RasterizationProgramType = 0;
constexpr int32_t RayTracingProgramType = 1;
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
    // Adding the body to the layout also makes `content` its parent, which is why callers can
    // create the body with a null parent.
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
    // Takes the pointer by reference so the caller's member is null afterwards. Deletion waits for
    // the event loop, because a refresh can be running inside a signal sent by a widget of this
    // very content; hiding at once keeps the old panel from showing beside its replacement.
    if (content)
    {
        content->hide();
        content->deleteLater();
    }
    content = nullptr;
}

// The renderer's kind as the "Add Renderer" menu names it.
QString RendererName(const ZelvarEngine::Renderer& renderer)
{
    if (dynamic_cast<const ZelvarEngine::MeshRenderer*>(&renderer))
    {
        return QStringLiteral("Mesh Renderer");
    }
    if (dynamic_cast<const ZelvarEngine::SplineRenderer*>(&renderer))
    {
        return QStringLiteral("Spline Renderer");
    }
    if (dynamic_cast<const ZelvarEngine::GBufferRTReflectionRenderer*>(&renderer))
    {
        return QStringLiteral("G Buffer Reflection Renderer");
    }
    // Reached by a renderer of another kind, whose removal step is then named "Remove Renderer".
    return QStringLiteral("Renderer");
}
}  // namespace

GameEntityInspecterWidget::GameEntityInspecterWidget(QWidget* parent,
                                                     std::shared_ptr<ZelvarEngine::GameEntity> entity,
                                                     SceneUndoStack* undoStack)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::GameEntityInspecterWidgetClass>()),
      m_entity(std::move(entity)),
      m_undoStack(StackForPanel(undoStack, this))
{
    m_ui->setupUi(this);
    m_transformBinding = new TransformBinding(*m_ui->transformWidget);
    // The binding and both panels are filled here directly, since indexChanged does not fire until
    // the stack moves.
    m_transformBinding->Show(FieldEditsOfEntity(), m_entity->transform);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &GameEntityInspecterWidget::OnUndoStackChanged);

    m_ui->rendererHeaderLayout->setAlignment(Qt::AlignHCenter);
    m_ui->rendererLayout->setAlignment(m_ui->rendererHeaderLayout, Qt::AlignVCenter);
    CreateRendererMenu();
    connect(m_ui->removeRendererButton, &QPushButton::clicked, this,
            [this] {
                // The renderer can be dereferenced because RefreshRenderer shows this button only
                // while the entity has one. The name is taken before the push, while the renderer
                // is still attached.
                ReplaceRenderer(nullptr, QStringLiteral("Remove %1").arg(RendererName(*m_entity->renderer)));
            });
    RefreshRenderer();

    connect(m_ui->rtToggleButton, &QPushButton::clicked, this,
            &GameEntityInspecterWidget::OnRayTracingToggled);
    RefreshRayTracing();
}

GameEntityInspecterWidget::~GameEntityInspecterWidget() = default;

void GameEntityInspecterWidget::OnUndoStackChanged()
{
    if (m_undoStack->IsPushingShownEdit())
    {
        return;  // the fields show the value being typed or dragged; rewriting them would disturb it
    }
    // A new step starts after an undo or redo, even in the middle of typing.
    m_transformBinding->Show(FieldEditsOfEntity(), m_entity->transform);
    RefreshRenderer();
    RefreshRayTracing();
}

void GameEntityInspecterWidget::OnRayTracingToggled()
{
    // The entity's present state decides the direction, not a flag of the button, so the toggle
    // stays right after an undo or redo.
    const bool adding = !m_entity->rayTracingComponent;
    auto component = adding ? std::make_shared<ZelvarEngine::RayTracingComponent>() : nullptr;
    // The stack takes ownership of the command. A null component stands for removal, and the
    // member pointer tells the command which slot of the entity to replace.
    m_undoStack->push(new ReplaceComponentCommand<ZelvarEngine::RayTracingComponent>(
        *m_undoStack,
        adding ? QStringLiteral("Add Ray Tracing Component") : QStringLiteral("Remove Ray Tracing Component"),
        m_entity, &ZelvarEngine::GameEntity::rayTracingComponent, std::move(component)));
}

void GameEntityInspecterWidget::RefreshRayTracing()
{
    // The panel is rebuilt from scratch rather than updated, since the component may have been
    // replaced by a different object.
    Discard(m_rayTracingContent);
    QWidget* panel = m_ui->rtPanel;
    if (const auto& component = m_entity->rayTracingComponent)
    {
        m_ui->rtToggleButton->setText(QStringLiteral("Remove Ray Tracing Component"));
        m_rayTracingContent = Titled(
            QStringLiteral("Ray Tracing"),
            new RTComponentWidget(nullptr, component, RayTracingProgramType, FieldEditsOfEntity()), panel);
    }
    else
    {
        m_ui->rtToggleButton->setText(QStringLiteral("Add Ray Tracing Component"));
        m_rayTracingContent = Placeholder(QStringLiteral("No Ray Tracing Component is attached"), panel);
    }
    m_ui->rtLayout->addWidget(m_rayTracingContent);
}

void GameEntityInspecterWidget::CreateRendererMenu()
{
    // The menu is a child of its button, because setMenu() does not take ownership.
    auto* menu = new QMenu(m_ui->addRendererButton);
    menu->setStyleSheet(QString::fromLatin1(RendererMenuStyle));
    connect(menu->addAction(QStringLiteral("Mesh Renderer")), &QAction::triggered, this,
            [this] {
                // A new renderer is made on each trigger, so two steps never share one object.
                ReplaceRenderer(std::make_shared<ZelvarEngine::MeshRenderer>(),
                                QStringLiteral("Add Mesh Renderer"));
            });
    connect(menu->addAction(QStringLiteral("Spline Renderer")), &QAction::triggered, this,
            [this]
            {
                ReplaceRenderer(std::make_shared<ZelvarEngine::SplineRenderer>(),
                                QStringLiteral("Add Spline Renderer"));
            });
    connect(menu->addAction(QStringLiteral("G Buffer Reflection Renderer")), &QAction::triggered, this,
            [this]
            {
                ReplaceRenderer(std::make_shared<ZelvarEngine::GBufferRTReflectionRenderer>(),
                                QStringLiteral("Add G Buffer Reflection Renderer"));
            });
    m_ui->addRendererButton->setMenu(menu);
}

// A null `renderer` removes the present one. The panel is not refreshed here; that follows from
// the stack's index change.
void GameEntityInspecterWidget::ReplaceRenderer(std::shared_ptr<ZelvarEngine::Renderer> renderer,
                                                const QString& text)
{
    m_undoStack->push(new ReplaceComponentCommand<ZelvarEngine::Renderer>(
        *m_undoStack, text, m_entity, &ZelvarEngine::GameEntity::renderer, std::move(renderer)));
}

void GameEntityInspecterWidget::RefreshRenderer()
{
    Discard(m_rendererContent);
    QWidget* panel = m_ui->rendererPanel;
    // Exactly one of the two buttons is visible, so a renderer has to be removed before another
    // can be added.
    m_ui->addRendererButton->setVisible(!m_entity->renderer);
    m_ui->removeRendererButton->setVisible(m_entity->renderer != nullptr);
    m_rendererContent = m_entity->renderer ? CreateRendererContent(panel)
                                           : Placeholder(QStringLiteral("No Renderer is attached"), panel);
    m_ui->rendererLayout->addWidget(m_rendererContent);
}

QWidget* GameEntityInspecterWidget::CreateRendererContent(QWidget* parent)
{
    const auto& renderer = m_entity->renderer;
    // The cast shares ownership with the entity, so the widget receives a shared pointer to the
    // same renderer rather than a copy of it.
    if (const auto mesh = std::dynamic_pointer_cast<ZelvarEngine::MeshRenderer>(renderer))
    {
        return Titled(QStringLiteral("Mesh Renderer"),
                      new MeshRendererWidget(nullptr, mesh, RasterizationProgramType, FieldEditsOfEntity()),
                      parent);
    }
    if (const auto spline = std::dynamic_pointer_cast<ZelvarEngine::SplineRenderer>(renderer))
    {
        return Titled(QStringLiteral("Spline Renderer"),
                      new SplineRendererWidget(nullptr, spline, FieldEditsOfEntity()), parent);
    }
    if (const auto gBuffer = std::dynamic_pointer_cast<ZelvarEngine::GBufferRTReflectionRenderer>(renderer))
    {
        return Titled(
            QStringLiteral("G Buffer Renderer"),
            new GBufferRendererWidget(nullptr, gBuffer, RasterizationProgramType, FieldEditsOfEntity()),
            parent);
    }
    // The renderer stays attached and can still be removed; it just has no fields here.
    return Placeholder(QStringLiteral("No GUI is available for this renderer"), parent);
}

// Built anew on each call, so panels made after a rename carry the entity's current name.
FieldEdits GameEntityInspecterWidget::FieldEditsOfEntity() const
{
    return {m_undoStack, QString::fromStdString(m_entity->name)};
}
}  // namespace ZelvarEditor::GUI::QT
