#include "SceneEditorWindow.h"

#include "ui_SceneEditorWindow.h"

#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr float kLookDegreesPerPixel = 0.05f;
constexpr float kMoveStep = 0.1f;
}  // namespace

SceneEditorWindow::SceneEditorWindow(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SceneEditorWindowClass>())
{
    m_ui->setupUi(this);
    setFocusPolicy(Qt::StrongFocus);
    m_viewport = new RenderViewport(
        RenderViewport::FactoryFor(RenderViewport::ContextKind::Editor), {tr("scene view"), tr("the scene")},
        [] { return Core::GetGPUApplication(); }, this);
    m_viewport->setObjectName(QStringLiteral("renderViewport"));
    m_ui->gridLayout->addWidget(m_viewport, 0, 0);
    connect(m_viewport, &RenderViewport::Resized, this, &SceneEditorWindow::FitCamera);
    connect(m_viewport, &RenderViewport::ContextCreated, this, &SceneEditorWindow::OnContextCreated);

    const auto sceneManager = Core::GetSceneManager();
    m_renderRequestSubscription = {sceneManager,
                                   sceneManager->RegisterRequestRenderCallback([this] { update(); }),
                                   &Core::EngineSceneManager::UnregisterRequestRenderCallback};
    m_sceneLoadedSubscription = {
        sceneManager,
        sceneManager->RegisterSceneLoadedCallback([this](const std::shared_ptr<ZelvarEngine::Scene>& scene)
                                                  { OnSceneLoaded(scene); }),
        &Core::EngineSceneManager::UnregisterSceneLoadedCallback};
}

SceneEditorWindow::~SceneEditorWindow()
{
    // The viewport outlives this part of the panel while the base class deletes it.
    m_viewport->disconnect(this);
}

std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> SceneEditorWindow::GetGraphicContext() const
{
    return m_viewport->GetGraphicContext();
}

void SceneEditorWindow::paintEvent(QPaintEvent* /*event*/)
{
    m_viewport->RenderFrame();
}

void SceneEditorWindow::FitCamera(QSize size)
{
    // A retry after a failure keeps the camera where the user left it.
    if (m_camera)
    {
        m_camera->ChangeAspect(RenderViewport::AspectOf(size));
    }
    else
    {
        m_camera = Core::CreateEditorCamera(RenderViewport::AspectOf(size));
    }
}

void SceneEditorWindow::OnContextCreated()
{
    m_scene = Core::GetSceneManager()->GetCurrentScene();
    PrepareContextForScene();
}

void SceneEditorWindow::PrepareContextForScene()
{
    m_viewport->CallRenderer(tr("prepare the scene"),
                             [&](ZelvarEngine::Rendering::GraphicContext& context)
                             {
                                 Core::PrepareSceneWithPreview(
                                     context, m_scene,
                                     {m_camera, Core::CreatePreviewMaterial(*Core::GetGPUApplication(),
                                                                            *Core::GetShaderRegistry())});
                             });
}

void SceneEditorWindow::OnSceneLoaded(const std::shared_ptr<ZelvarEngine::Scene>& scene)
{
    m_scene = scene;
    if (m_viewport->GetGraphicContext())
    {
        PrepareContextForScene();
        update();
    }
}

void SceneEditorWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
    {
        return;
    }
    const QWidget* surface = m_viewport->GetSurface();
    if (surface->rect().contains(surface->mapFromGlobal(event->globalPosition().toPoint())))
    {
        m_rotating = true;
        m_lastMousePosition = event->position();
    }
}

void SceneEditorWindow::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_rotating = false;
}

void SceneEditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_rotating || !m_camera)
    {
        return;
    }
    const QPointF position = event->position();
    const auto dx = static_cast<float>(position.x() - m_lastMousePosition.x());
    const auto dy = static_cast<float>(position.y() - m_lastMousePosition.y());
    const auto& transform = m_camera->GetTransform();
    transform->RotateAround(transform->Up(), -dx * kLookDegreesPerPixel);
    transform->RotateAround(transform->Right(), -dy * kLookDegreesPerPixel);
    m_lastMousePosition = position;
    update();
}

void SceneEditorWindow::keyPressEvent(QKeyEvent* event)
{
    if (!m_camera)
    {
        return;
    }
    const auto& transform = m_camera->GetTransform();
    switch (event->key())
    {
        case Qt::Key_W:
            transform->MoveForward(kMoveStep);
            break;
        case Qt::Key_S:
            transform->MoveForward(-kMoveStep);
            break;
        case Qt::Key_A:
            transform->MoveRight(-kMoveStep);
            break;
        case Qt::Key_D:
            transform->MoveRight(kMoveStep);
            break;
        default:
            return;
    }
    update();
}
}  // namespace ZelvarEditor::GUI::QT
