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
    m_steering.Press(*event, *m_viewport->GetSurface());
}

void SceneEditorWindow::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_steering.Release();
}

void SceneEditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_camera && m_steering.Move(*event, *m_camera->GetTransform()))
    {
        update();
    }
}

void SceneEditorWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_camera && CameraSteering::MoveForKey(*m_camera->GetTransform(), event->key()))
    {
        update();
    }
}
}  // namespace ZelvarEditor::GUI::QT
