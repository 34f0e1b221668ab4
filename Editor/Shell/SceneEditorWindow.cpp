/*
 * Shows the open scene through an editor camera and turns mouse, wheel and key input into camera
 * moves and entity picks. The viewport's first size creates the camera, a new context has the
 * current scene prepared for drawing, and a later scene load prepares the new one. Camera input
 * changes the transform and asks for a repaint with update(); the frame is drawn in paintEvent.
 * The camera's place is stored per project and scene file, and m_cameraScenePath remembers which
 * file it belongs to.
 */
#include "SceneEditorWindow.h"

#include "ui_SceneEditorWindow.h"

#include "CameraControls.h"
#include "EditorPreferences.h"
#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"
#include "SceneViewNavigation.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/ScenePicking.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr float kDegreesPerWheelNotch = 15.0f;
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
    // update() only schedules a paint, so several requests before the next one end in a single
    // frame.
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
    RememberCamera();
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

// The camera needs an aspect ratio, so it is made here and m_camera stays null until the first
// size arrives.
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
        // The scene may have been loaded before there was a camera, so its stored place is read
        // now.
        RecallCamera();
    }
}

// Writes under m_cameraScenePath, not the manager's current path: when a load is reported, the
// manager already names the new scene. A scene without a file has no path to store under, and
// without the application instance nothing is written.
void SceneEditorWindow::RememberCamera() const
{
    if (m_camera && !m_cameraScenePath.empty() && Core::EngineApplication::m_appInstance != nullptr)
    {
        EditorPreferences::WriteEditorCamera(Core::GetProjectPath(), m_cameraScenePath,
                                             *m_camera->GetTransform());
    }
}

void SceneEditorWindow::RecallCamera()
{
    // Taken over even without a camera or a file, so that the next RememberCamera does not write
    // under the previous scene's path.
    m_cameraScenePath = Core::GetSceneManager()->GetCurrentScenePath();
    if (m_camera && !m_cameraScenePath.empty())
    {
        EditorPreferences::ReadEditorCamera(Core::GetProjectPath(), m_cameraScenePath,
                                            *m_camera->GetTransform());
    }
}

void SceneEditorWindow::OnContextCreated()
{
    // A scene loaded before the context existed was not prepared, so the current one is fetched
    // here.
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
    // The camera stays where the user left it in the scene that goes, and returns to where it
    // stood in the scene that comes.
    RememberCamera();
    // Must come second: it overwrites the path RememberCamera writes under.
    RecallCamera();
    m_scene = scene;
    if (m_viewport->GetGraphicContext())
    {
        PrepareContextForScene();
        update();
    }
}

// Takes global coordinates because the surface has an origin of its own, apart from this panel's;
// a point outside the surface gives nullopt.
std::optional<QPointF> SceneEditorWindow::SurfacePoint(const QPointF& globalPosition) const
{
    const QWidget* surface = m_viewport->GetSurface();
    const QPointF point = surface->mapFromGlobal(globalPosition);
    if (!surface->rect().contains(point.toPoint()))
    {
        return std::nullopt;
    }
    return point;
}

void SceneEditorWindow::mousePressEvent(QMouseEvent* event)
{
    const auto point = SurfacePoint(event->globalPosition());
    if (!point)
    {
        return;
    }
    m_lastMousePosition = event->position();
    switch (event->button())
    {
        case Qt::RightButton:
            m_drag = Drag::Look;
            break;
        case Qt::MiddleButton:
            m_drag = Drag::Pan;
            break;
        case Qt::LeftButton:
            PickAt(*point);
            break;
        default:
            break;
    }
}

void SceneEditorWindow::PickAt(const QPointF& surfacePoint)
{
    const QWidget* surface = m_viewport->GetSurface();
    if (!m_camera || surface->width() <= 0 || surface->height() <= 0)
    {
        return;
    }
    const auto sceneManager = Core::GetSceneManager();
    // Maps the point to -1..1 on both axes with y turned upwards: on an 800 by 600 surface, (600,
    // 150) gives x = 0.5 and y = 0.5. The size check above keeps the divisions from zero.
    const auto x = static_cast<float>(2.0 * surfacePoint.x() / surface->width() - 1.0);
    const auto y = static_cast<float>(1.0 - 2.0 * surfacePoint.y() / surface->height());
    const auto picked =
        Core::PickEntity(*sceneManager->GetCurrentScene(), Core::RayThroughView(*m_camera, x, y));
    const ZelvarEngine::Guid uuid =
        picked ? sceneManager->GetEntityGUIDFromTransform(picked->transform) : ZelvarEngine::Guid();
    // A click on the background (or on what the open scene does not hold) clears the selection.
    Core::GetSelectionManager()->SetSelectedObject(picked && uuid != ZelvarEngine::Guid()
                                                       ? std::string(Core::Selection::kEntityPrefix) +
                                                             Core::GuidGenerator::GUIDToString(uuid)
                                                       : std::string());
}

void SceneEditorWindow::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    // Releasing one button ends the drag even while another is still held.
    m_drag = Drag::None;
}

void SceneEditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None || !m_camera)
    {
        return;
    }
    const QPointF position = event->position();
    const auto dx = static_cast<float>(position.x() - m_lastMousePosition.x());
    const auto dy = static_cast<float>(position.y() - m_lastMousePosition.y());
    ZelvarEngine::Transform& transform = *m_camera->GetTransform();
    if (m_drag == Drag::Look)
    {
        CameraSteering::Turn(transform, dx, dy);
    }
    else
    {
        PanCamera(transform, dx, dy);
    }
    // Moved on with the drag, so that dx and dy hold only the step since the last event.
    m_lastMousePosition = position;
    update();
}

void SceneEditorWindow::wheelEvent(QWheelEvent* event)
{
    if (!m_camera || !SurfacePoint(event->globalPosition()))
    {
        return;
    }
    // angleDelta counts eighths of a degree, so one notch of a usual wheel, 120, gives 120 / 8 /
    // 15 = 1; finer devices give fractions.
    DollyCamera(*m_camera->GetTransform(),
                static_cast<float>(event->angleDelta().y()) / 8.0f / kDegreesPerWheelNotch);
    update();
}

// Acts on the single selected object, and only when it is an entity; the prefix is cut off to
// leave the UUID text. m_camera must be set, and the repaint is left to the caller, as in
// keyPressEvent.
void SceneEditorWindow::FrameSelection()
{
    const std::string selected = Core::GetSelectionManager()->GetSelectedObject();
    const std::string_view prefix = Core::Selection::kEntityPrefix;
    if (!selected.starts_with(prefix))
    {
        return;
    }
    const auto entity = Core::GetSceneManager()->GetEntityByUUID(
        Core::GuidGenerator::GenerateGUIDFromString(selected.substr(prefix.size())));
    if (entity)
    {
        FrameEntity(*m_camera, *entity);
    }
}

void SceneEditorWindow::keyPressEvent(QKeyEvent* event)
{
    // MoveForKey comes first and its result decides, so F frames the selection only if it was not
    // taken as a movement key.
    if (m_camera && CameraSteering::MoveForKey(*m_camera->GetTransform(), event->key()))
    {
        update();
    }
    else if (m_camera && event->key() == Qt::Key_F)
    {
        FrameSelection();
        update();
    }
}
}  // namespace ZelvarEditor::GUI::QT
