#include "SceneEditorWindow.h"

#include "ui_SceneEditorWindow.h"

#include "RenderSurfaceWidget.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <exception>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr float kLookDegreesPerPixel = 0.05f;
constexpr float kMoveStep = 0.1f;

uint16_t ToExtent(int pixels)
{
    return static_cast<uint16_t>(std::clamp(pixels, 0, 0xFFFF));
}

float AspectOf(QSize size)
{
    return static_cast<float>(ToExtent(size.width())) / static_cast<float>(ToExtent(size.height()));
}
}  // namespace

SceneEditorWindow::SceneEditorWindow(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SceneEditorWindowClass>())
{
    m_ui->setupUi(this);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_ui->contextWidget, &RenderSurfaceWidget::Exposed, this, &SceneEditorWindow::RenderFrame);
    connect(m_ui->contextWidget, &RenderSurfaceWidget::NativeWindowChanged, this,
            &SceneEditorWindow::OnNativeWindowChanged);

    const auto sceneManager = Core::GetSceneManager();
    m_renderRequestCallbackId = sceneManager->RegisterRequestRenderCallback([this] { update(); });
    m_sceneLoadedCallbackId = sceneManager->RegisterSceneLoadedCallback(
        [this](const std::shared_ptr<ZelvarEngine::Scene>& scene) { OnSceneLoaded(scene); });
}

SceneEditorWindow::~SceneEditorWindow()
{
    // The surface reports its native window going away while the base class deletes it.
    m_ui->contextWidget->disconnect(this);
    const auto sceneManager = Core::GetSceneManager();
    sceneManager->UnregisterSceneLoadedCallback(m_sceneLoadedCallbackId);
    sceneManager->UnregisterRequestRenderCallback(m_renderRequestCallbackId);
    ReleaseContext();
    m_camera.reset();
    m_scene.reset();
}

void SceneEditorWindow::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    // A collapsed panel has nothing to draw into; its camera keeps the last aspect.
    if (size.isEmpty())
    {
        return;
    }
    if (!m_context)
    {
        CreateContext(size);
    }
    else
    {
        CallRenderer("resize its surface",
                     [&] { m_context->Resize(ToExtent(size.width()), ToExtent(size.height())); });
        m_camera->ChangeAspect(AspectOf(size));
    }
    RenderFrame();
}

void SceneEditorWindow::paintEvent(QPaintEvent* /*event*/)
{
    RenderFrame();
}

void SceneEditorWindow::CreateContext(QSize size)
{
    m_window = m_ui->contextWidget->CreateGraphicWindow(ToExtent(size.width()), ToExtent(size.height()));
    // A retry after a failure keeps the camera where the user left it.
    if (m_camera)
    {
        m_camera->ChangeAspect(AspectOf(size));
    }
    else
    {
        m_camera = Core::CreateEditorCamera(AspectOf(size));
    }
    m_scene = Core::GetSceneManager()->GetCurrentScene();

    ZelvarEngine::Rendering::GPUDeviceManager* device = Core::GetGPUApplication();
    if (device == nullptr)
    {
        ShowProblem(tr("No graphics device is available, so the scene cannot be drawn."));
        return;
    }
    if (!CallRenderer("create its rendering context",
                      [&] { m_context = device->CreateEditorGraphicContext(m_window); }))
    {
        return;
    }
    if (!m_context)
    {
        ShowProblem(tr("The renderer could not create a drawing surface for the scene view."));
        return;
    }
    ClearProblem();
    PrepareContextForScene();
}

void SceneEditorWindow::PrepareContextForScene()
{
    // The renderer captures the camera and the material while preparing; the scene keeps its own.
    const auto ownCamera = m_scene->camera;
    const auto ownMaterial = m_scene->globalRayTracingMaterial;
    CallRenderer("prepare the scene",
                 [&]
                 {
                     m_scene->globalRayTracingMaterial =
                         Core::CreatePreviewMaterial(*Core::GetGPUApplication(), *Core::GetShaderRegistry());
                     m_scene->camera = m_camera;
                     m_context->PrepareScene(m_scene);
                 });
    m_scene->camera = ownCamera;
    m_scene->globalRayTracingMaterial = ownMaterial;
}

void SceneEditorWindow::RenderFrame()
{
    if (m_context && m_scene)
    {
        CallRenderer("draw the scene", [&] { m_context->Render(); });
    }
}

void SceneEditorWindow::OnSceneLoaded(const std::shared_ptr<ZelvarEngine::Scene>& scene)
{
    m_scene = scene;
    if (m_context)
    {
        PrepareContextForScene();
        update();
    }
}

void SceneEditorWindow::OnNativeWindowChanged()
{
    if (!m_context)
    {
        return;
    }
    // The surface belongs to the old native window: start over on the new one.
    ReleaseContext();
    if (!size().isEmpty())
    {
        CreateContext(size());
        RenderFrame();
    }
}

void SceneEditorWindow::ReleaseContext()
{
    if (m_context)
    {
        try
        {
            m_context->WaitIdle();
            m_context->ReleaseSurface();
        }
        catch (const std::exception& error)
        {
            ZelvarEngine::Logger::LogError(
                std::string("Scene view: releasing the rendering context failed: ") + error.what());
        }
    }
    m_window.reset();
    m_context.reset();
}

bool SceneEditorWindow::CallRenderer(const char* what, const std::function<void()>& call)
{
    try
    {
        call();
        return true;
    }
    catch (const std::exception& error)
    {
        ReleaseContext();
        ShowProblem(tr("The scene view could not %1: %2")
                        .arg(QString::fromLatin1(what), QString::fromUtf8(error.what())));
        return false;
    }
}

void SceneEditorWindow::ShowProblem(const QString& message)
{
    if (m_ui->messageLabel->text() != message || m_ui->messageLabel->isHidden())
    {
        ZelvarEngine::Logger::LogError("Scene view: " + message.toStdString());
    }
    m_ui->messageLabel->setText(message);
    m_ui->messageLabel->show();
    // A native window would cover the message.
    m_ui->contextWidget->hide();
}

void SceneEditorWindow::ClearProblem()
{
    m_ui->messageLabel->hide();
    m_ui->messageLabel->clear();
    m_ui->contextWidget->show();
}

void SceneEditorWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
    {
        return;
    }
    const QPoint inContext = m_ui->contextWidget->mapFromGlobal(event->globalPosition().toPoint());
    if (m_ui->contextWidget->rect().contains(inContext))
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
