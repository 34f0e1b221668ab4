/*
 * Shows the open scene through the editor's own camera and turns mouse, wheel and key input into
 * camera moves, gizmo drags and selection changes. Handlers change the state and call update();
 * paintEvent then gives the overlay lines to the viewport's context and requests a frame. The
 * first resize creates the camera. A press can set m_drag, moves act on it and a release clears
 * it, while m_gizmo tracks its own drags. m_cameraScenePath is the key under which camera and view
 * mode are stored, so the old scene's camera must be stored before the path changes.
 */
#include "SceneEditorWindow.h"

#include "ui_SceneEditorWindow.h"

#include "ButtonShortcut.h"
#include "CameraControls.h"
#include "DocumentedKeys.h"
#include "EditorPreferences.h"
#include "EntityActions.h"
#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"
#include "SceneViewDropTarget.h"
#include "SceneViewNavigation.h"
#include "SnapStepsButton.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/SceneObjectMarkers.h>
#include <ZelvarEditor/ScenePicking.h>
#include <ZelvarEditor/SelectionManager.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr float kDegreesPerWheelNotch = 15.0f;
// Keys that act only with a mouse button held or during a drag, so no action can carry them.
const DocumentKey kFlyKeys{
    "Scene", "Fly", "W, A, S, D",
    "Move the camera forward, left, back and right while the right mouse button is held"};
const DocumentKey kCancelDragKey{"Scene", "Cancel Drag", "Esc",
                                 "Put the entities back while a gizmo handle is dragged"};
const DocumentKey kSnapKey{"Scene", "Snap", "Ctrl",
                           "Held while dragging a gizmo handle: move, turn and scale in whole snap steps"};
const DocumentKey kOrbitKey{"Scene", "Orbit", "Alt+Left Drag", "Turn the camera about the chosen entities"};
const DocumentKey kAddToSelectionKey{"Scene", "Add to Selection", "Ctrl+Click",
                                     "Add the entity under the pointer to the chosen ones, or take it out"};
// The modes' names in the preferences.
const QString kPreviewModeName = QStringLiteral("Preview");
const QString kShadedModeName = QStringLiteral("Shaded");

// Each tool button chooses its value when it becomes checked; the view keeps the keyboard focus
// for W/A/S/D.
template <typename Value, size_t Count>
void ConnectChoices(QObject* receiver, const std::array<std::pair<QToolButton*, Value>, Count>& buttons,
                    const std::function<void(Value)>& choose)
{
    for (const auto& [button, value] : buttons)
    {
        // toggled also fires when a button is unchecked, and that is ignored. Setting a button
        // that is already checked emits nothing, so a handler that checks its own button does not
        // loop.
        QObject::connect(button, &QToolButton::toggled, receiver,
                         [choose, value = value](bool checked)
                         {
                             if (checked)
                             {
                                 choose(value);
                             }
                         });
        button->setFocusPolicy(Qt::NoFocus);
    }
}

// `chosen` with `entity` taken out when it is in, else added as the primary; only entities stay
// chosen together.
std::vector<std::string> ToggledIn(std::vector<std::string> chosen, const std::string& entity)
{
    // Entries that name no entity go first, so a marker's entry never stays beside entities. With
    // A and B chosen, toggling A leaves B, and toggling C gives A, B, C with C last and so
    // primary.
    std::erase_if(chosen, [](const std::string& selection) { return !Core::Selection::EntityOf(selection); });
    if (std::erase(chosen, entity) == 0)
    {
        chosen.push_back(entity);
    }
    return chosen;
}

RenderViewport::ContextFactory FactoryFor(SceneEditorWindow::ViewMode mode)
{
    return RenderViewport::FactoryFor(mode == SceneEditorWindow::ViewMode::Shaded
                                          ? RenderViewport::ContextKind::Hybrid
                                          : RenderViewport::ContextKind::Editor);
}
}  // namespace

SceneEditorWindow::SceneEditorWindow(SceneUndoStack& undoStack, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SceneEditorWindowClass>()), m_gizmo(undoStack)
{
    m_ui->setupUi(this);
    // The tool buttons refuse the focus, so the panel itself has to take it, by click or Tab, for
    // keyPressEvent and the focus-bound shortcuts to work.
    setFocusPolicy(Qt::StrongFocus);
    // Hovering a handle highlights it.
    setMouseTracking(true);
    // The editor kind matches m_viewMode's starting value, Preview. Changing one without the other
    // would make RecallViewMode see no change and leave the wrong kind of context in use.
    m_viewport = new RenderViewport(
        RenderViewport::FactoryFor(RenderViewport::ContextKind::Editor), {tr("scene view"), tr("the scene")},
        [] { return Core::GetGPUApplication(); }, this);
    m_viewport->setObjectName(QStringLiteral("renderViewport"));
    // Moves without a button reach this panel only through parents that track them too.
    m_viewport->setMouseTracking(true);
    m_viewport->GetSurface()->setMouseTracking(true);
    m_ui->gridLayout->addWidget(m_viewport, 1, 0);
    ConnectChoices<Core::GizmoMode, 3>(this,
                                       {{{m_ui->moveToolButton, Core::GizmoMode::Move},
                                         {m_ui->rotateToolButton, Core::GizmoMode::Rotate},
                                         {m_ui->scaleToolButton, Core::GizmoMode::Scale}}},
                                       [this](Core::GizmoMode mode) { SetGizmoMode(mode); });
    AddGizmoModeKeys();
    AddSnapStepsButton();
    ConnectGizmoSpace();
    ConnectChoices<ViewMode, 2>(
        this, {{{m_ui->previewToolButton, ViewMode::Preview}, {m_ui->shadedToolButton, ViewMode::Shaded}}},
        [this](ViewMode mode) { SetViewMode(mode); });
    // Owned by this panel as its QObject parent, so the pointer need not be kept.
    new SceneViewDropTarget(*this, undoStack);
    m_entityActions = new EntityActions(undoStack, *this);
    m_entityActions->AddKeysTo(*this);
    connect(m_viewport, &RenderViewport::Resized, this, &SceneEditorWindow::FitCamera);
    connect(m_viewport, &RenderViewport::ContextCreated, this, &SceneEditorWindow::OnContextCreated);

    const auto sceneManager = Core::GetSceneManager();
    // The callbacks capture this, so each subscription is a member that holds the manager, the
    // registration and the function that undoes it.
    m_renderRequestSubscription = {sceneManager,
                                   sceneManager->RegisterRequestRenderCallback([this] { update(); }),
                                   &Core::EngineSceneManager::UnregisterRequestRenderCallback};
    m_sceneLoadedSubscription = {
        sceneManager,
        sceneManager->RegisterSceneLoadedCallback([this](const std::shared_ptr<ZelvarEngine::Scene>& scene)
                                                  { OnSceneLoaded(scene); }),
        &Core::EngineSceneManager::UnregisterSceneLoadedCallback};
    const auto selection = Core::GetSelectionManager();
    m_selectionSubscription = {
        selection,
        selection->RegisterSelectionChangedCallback([this](const std::string& /*selected*/) { update(); }),
        &Core::SelectionManager::UnregisterSelectionChangedCallback};
}

void SceneEditorWindow::AddGizmoModeKeys()
{
    const std::array<std::tuple<QToolButton*, QString, Qt::Key>, 3> modes{{
        {m_ui->moveToolButton, QStringLiteral("Move the selected entity along an axis"), Qt::Key_1},
        {m_ui->rotateToolButton, QStringLiteral("Turn the selected entity about an axis"), Qt::Key_2},
        {m_ui->scaleToolButton, QStringLiteral("Scale the selected entity along one of its axes"), Qt::Key_3},
    }};
    for (const auto& [button, description, key] : modes)
    {
        // The digits switch the gizmo while the view has the focus; elsewhere they are typed.
        AddButtonShortcut(*button, *this, description, QKeySequence(key))
            ->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
}

void SceneEditorWindow::ConnectGizmoSpace()
{
    QToolButton* button = m_ui->gizmoSpaceToolButton;
    button->setFocusPolicy(Qt::NoFocus);
    QAction* shortcut = AddButtonShortcut(
        *button, *this, QStringLiteral("Move and turn along the world's axes or the selected entity's own"),
        QKeySequence(Qt::Key_X));
    // The button's own text switches between Local and World, so the action gets a fixed name that
    // fits both states.
    shortcut->setText(QStringLiteral("Local/World"));
    // Like the gizmo's digits, while the view has the focus.
    shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(button, &QToolButton::toggled, this,
            [this, button](bool local)
            {
                m_gizmo.SetSpace(local ? Core::GizmoSpace::Local : Core::GizmoSpace::World);
                button->setText(local ? QStringLiteral("Local") : QStringLiteral("World"));
                update();
            });
}

void SceneEditorWindow::AddSnapStepsButton()
{
    auto* button = new SnapStepsButton(this);
    // Looks up the Scale button's position instead of using a fixed index, so the button lands
    // right after it even when the tool bar gains entries before it.
    m_ui->gizmoToolBar->insertWidget(m_ui->gizmoToolBar->indexOf(m_ui->scaleToolButton) + 1, button);
    // Without an application instance there is no project to read preferences from, and the button
    // keeps the steps it starts with.
    if (Core::EngineApplication::m_appInstance != nullptr)
    {
        button->SetSteps(EditorPreferences::ReadSnapSteps(Core::GetProjectPath()));
    }
    // Read back from the button, so that gizmo and button agree whether or not preferences were
    // read. The connection is made only afterwards, so showing the remembered steps does not write
    // them to the preferences again.
    m_gizmo.SetSnapSteps(button->GetSteps());
    connect(button, &SnapStepsButton::StepsChanged, this,
            [this](const Core::SnapSteps& steps)
            {
                m_gizmo.SetSnapSteps(steps);
                if (Core::EngineApplication::m_appInstance != nullptr)
                {
                    EditorPreferences::WriteSnapSteps(Core::GetProjectPath(), steps);
                }
            });
}

SceneEditorWindow::~SceneEditorWindow()
{
    // OnSceneLoaded stores the camera only when another scene comes in, so the last scene's camera
    // is stored here, while m_camera and m_cameraScenePath still exist.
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
    if (m_camera)
    {
        if (const auto context = m_viewport->GetGraphicContext())
        {
            // Built anew on each paint from the current selection, camera and gizmo state. That is
            // why the handlers need only call update() after a change.
            ZelvarEngine::Rendering::OverlayLines overlay =
                m_gizmo.Overlay(*m_camera, static_cast<float>(m_viewport->GetSurface()->height()));
            if (m_scene)
            {
                const bool lightsSelected =
                    Core::GetSelectionManager()->GetSelectedObject() == Core::Selection::kLights;
                // The shaded view draws the splines as the game does.
                Core::AddSceneObjectLines(overlay, *m_scene, *m_camera, lightsSelected,
                                          m_viewMode == ViewMode::Preview);
            }
            // Set before RequestFrame, so that the requested frame is drawn with this paint's
            // lines and not the previous ones.
            context->SetOverlayLines(std::move(overlay));
        }
    }
    m_viewport->RequestFrame();
}

void SceneEditorWindow::SetViewMode(ViewMode mode)
{
    // Stored even when the mode is unchanged. UseViewMode also leads here through the button's
    // toggled signal, so m_cameraScenePath must already name the scene that the mode belongs to,
    // or the mode would be stored for another scene.
    if (!m_cameraScenePath.empty() && Core::EngineApplication::m_appInstance != nullptr)
    {
        EditorPreferences::WriteSceneViewMode(Core::GetProjectPath(), m_cameraScenePath,
                                              mode == ViewMode::Shaded ? kShadedModeName : kPreviewModeName);
    }
    if (mode != m_viewMode)
    {
        UseViewMode(mode);
        update();
    }
}

void SceneEditorWindow::UseViewMode(ViewMode mode)
{
    // Set before the button is checked. Checking it emits toggled, which calls SetViewMode again;
    // that call finds the mode already equal to m_viewMode and stops. Set afterwards, the two
    // methods would enter each other a second time.
    m_viewMode = mode;
    (mode == ViewMode::Shaded ? m_ui->shadedToolButton : m_ui->previewToolButton)->setChecked(true);
    // A context is made for one kind of renderer, so a mode change needs a new one.
    // OnContextCreated then prepares the scene in it, and the callers do not have to.
    m_viewport->SetContextFactory(FactoryFor(mode));
}

bool SceneEditorWindow::RecallViewMode()
{
    const QString remembered = m_cameraScenePath.empty() ? QString()
                                                         : EditorPreferences::ReadSceneViewMode(
                                                               Core::GetProjectPath(), m_cameraScenePath);
    // Anything but the shaded name, including an empty string for a scene without a path or a
    // remembered mode, gives Preview.
    const ViewMode mode = remembered == kShadedModeName ? ViewMode::Shaded : ViewMode::Preview;
    if (mode == m_viewMode)
    {
        return false;
    }
    UseViewMode(mode);
    // True tells OnSceneLoaded that a new context is on its way, so that it does not prepare the
    // scene in the old one.
    return true;
}

void SceneEditorWindow::SetGizmoMode(Core::GizmoMode mode)
{
    m_gizmo.SetMode(mode);
    QToolButton* button = mode == Core::GizmoMode::Move     ? m_ui->moveToolButton
                          : mode == Core::GizmoMode::Rotate ? m_ui->rotateToolButton
                                                            : m_ui->scaleToolButton;
    // When a click on the button led here it is already checked, so this changes nothing and emits
    // no second signal.
    button->setChecked(true);
    update();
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
        // Needs the camera made just above, because it writes into that camera's transform. It
        // also sets m_cameraScenePath, which RecallViewMode reads next, so these three steps must
        // keep their order.
        RecallCamera();
        // Before the first context is made, so that it is of the scene's mode.
        RecallViewMode();
    }
}

void SceneEditorWindow::RememberCamera() const
{
    // A scene without a path has no key to be stored under, and before the first resize there is
    // no camera to store.
    if (m_camera && !m_cameraScenePath.empty() && Core::EngineApplication::m_appInstance != nullptr)
    {
        EditorPreferences::WriteEditorCamera(Core::GetProjectPath(), m_cameraScenePath,
                                             *m_camera->GetTransform());
    }
}

void SceneEditorWindow::RecallCamera()
{
    // Updated even while there is no camera, because the view mode is stored and recalled under
    // the same path and a scene can be loaded before the first resize.
    m_cameraScenePath = Core::GetSceneManager()->GetCurrentScenePath();
    if (m_camera && !m_cameraScenePath.empty())
    {
        EditorPreferences::ReadEditorCamera(Core::GetProjectPath(), m_cameraScenePath,
                                            *m_camera->GetTransform());
    }
}

void SceneEditorWindow::OnContextCreated()
{
    // Asks the manager instead of relying on OnSceneLoaded, since a scene may have been loaded
    // before this panel registered its callback.
    m_scene = Core::GetSceneManager()->GetCurrentScene();
    PrepareContextForScene();
}

void SceneEditorWindow::PrepareContextForScene()
{
    m_viewport->CallRenderer(
        tr("prepare the scene"),
        [&](ZelvarEngine::Rendering::GraphicContext& context)
        {
            // Both modes draw through m_camera and differ in the material they pass: Shaded uses
            // the scene's global ray tracing material, or null without a scene, while Preview
            // creates a preview material on each call.
            if (m_viewMode == ViewMode::Shaded)
            {
                // The scene's own materials, seen through the view's camera.
                Core::PrepareSceneWithPreview(
                    context, m_scene, {m_camera, m_scene ? m_scene->globalRayTracingMaterial : nullptr});
                return;
            }
            Core::PrepareSceneWithPreview(
                context, m_scene,
                {m_camera,
                 Core::CreatePreviewMaterial(*Core::GetGPUApplication(), *Core::GetShaderRegistry())});
        });
}

void SceneEditorWindow::OnSceneLoaded(const std::shared_ptr<ZelvarEngine::Scene>& scene)
{
    // The camera stays where the user left it in the scene that goes, and returns to where it
    // stood in the scene that comes.
    RememberCamera();
    // Replaces m_cameraScenePath and moves the camera. Run before RememberCamera, it would lose
    // the old scene's camera, and the new scene's would be stored in its place.
    RecallCamera();
    m_scene = scene;
    // A new context of the scene's mode prepares the scene when it is created.
    if (!RecallViewMode() && m_viewport->GetGraphicContext())
    {
        PrepareContextForScene();
    }
    update();
}

std::optional<Core::ViewPoint> SceneEditorWindow::ViewPointAt(const QPointF& globalPosition) const
{
    const QWidget* surface = m_viewport->GetSurface();
    const QPointF point = surface->mapFromGlobal(globalPosition);
    // A point is returned only when there is a camera, so callers that get one may dereference
    // m_camera without a test. A surface of zero size contains no point, which also keeps the
    // divisions below from dividing by zero.
    if (!m_camera || !surface->rect().contains(point.toPoint()))
    {
        return std::nullopt;
    }
    const auto width = static_cast<float>(surface->width());
    const auto height = static_cast<float>(surface->height());
    // Maps pixels to -1..1 with y pointing up. On an 800 by 600 surface the pixel 200, 150 gives x
    // = 400 / 800 - 1 = -0.5 and y = 1 - 300 / 600 = 0.5; the top left corner gives -1, 1.
    return Core::ViewPoint{2.0f * static_cast<float>(point.x()) / width - 1.0f,
                           1.0f - 2.0f * static_cast<float>(point.y()) / height, width, height};
}

std::optional<Core::Ray> SceneEditorWindow::RayAt(const QPointF& globalPosition) const
{
    const auto point = ViewPointAt(globalPosition);
    return point ? std::optional(Core::RayThroughView(*m_camera, point->x, point->y)) : std::nullopt;
}

std::optional<ZelvarEngine::Vector3> SceneEditorWindow::NewEntityPlace() const
{
    const auto scene = Core::GetSceneManager()->GetCurrentScene();
    if (!m_camera || !scene)
    {
        return std::nullopt;
    }
    // In ViewPointAt's coordinates 0, 0 is the middle of the drawing.
    return Core::PlacementPoint(*scene, Core::RayThroughView(*m_camera, 0.0f, 0.0f));
}

void SceneEditorWindow::mousePressEvent(QMouseEvent* event)
{
    const auto point = ViewPointAt(event->globalPosition());
    if (!point)
    {
        return;
    }
    m_lastMousePosition = event->position();
    switch (event->button())
    {
        case Qt::RightButton:
            m_drag = Drag::Look;
            // Kept apart from m_lastMousePosition, which follows every move, so that the release
            // can tell a click from a turn.
            m_rightPressPosition = event->position();
            break;
        case Qt::MiddleButton:
            m_drag = Drag::Pan;
            break;
        case Qt::LeftButton:
            if (event->modifiers().testFlag(Qt::AltModifier))
            {
                const ZelvarEngine::Transform& eye = *m_camera->GetTransform();
                // The pivot is fixed at the press and stays put for the whole drag. Without chosen
                // entities it is the view's target: a camera at 0, 0, 0 looking along 0, 0, 1 with
                // a distance of 5 turns about 0, 0, 5.
                m_orbitPivot = SceneViewGizmo::ChosenCentre().value_or(eye.GetPosition() +
                                                                       eye.Forward() * m_targetDistance);
                m_drag = Drag::Orbit;
            }
            else if (!m_gizmo.Press(*m_camera, *point))
            {
                // Reached only when the gizmo did not take the press, so a handle drawn over an
                // entity can be grabbed without changing the selection. m_drag is left as it was,
                // since a gizmo drag is tracked by m_gizmo.
                PickAt(*point, event->modifiers().testFlag(Qt::ControlModifier));
            }
            break;
        default:
            break;
    }
}

std::string SceneEditorWindow::SelectionAt(const Core::ViewPoint& point) const
{
    const auto sceneManager = Core::GetSceneManager();
    const ZelvarEngine::Scene& scene = *sceneManager->GetCurrentScene();
    // Markers are tried first, then splines, then entities, and the first hit wins. A marker can
    // therefore be clicked even when an entity lies under the same point.
    if (const auto marker = Core::PickMarker(scene, *m_camera, point))
    {
        return std::string(*marker == Core::SceneMarker::Lights ? Core::Selection::kLights
                                                                : Core::Selection::kCamera);
    }
    // A curve is thin: a click near it picks it before whatever lies behind.
    auto picked = Core::PickSpline(scene, *m_camera, point);
    if (!picked)
    {
        picked = Core::PickEntity(scene, Core::RayThroughView(*m_camera, point.x, point.y));
    }
    // The pick yields a transform, while the selection works with guids. A pick for which the
    // manager gives the default guid ends as an empty string, the same as a miss.
    const ZelvarEngine::Guid uuid =
        picked ? sceneManager->GetEntityGUIDFromTransform(picked->transform) : ZelvarEngine::Guid();
    return picked && uuid != ZelvarEngine::Guid() ? Core::Selection::OfEntity(uuid) : std::string();
}

void SceneEditorWindow::PickAt(const Core::ViewPoint& point, bool toggle)
{
    const auto selection = Core::GetSelectionManager();
    const std::string picked = SelectionAt(point);
    if (toggle)
    {
        // A Ctrl+click on the background or on a marker leaves the selection as it is, so a near
        // miss does not lose the entities gathered so far.
        if (Core::Selection::EntityOf(picked))
        {
            selection->SetSelectedObjects(ToggledIn(selection->GetSelectedObjects(), picked));
        }
        return;
    }
    // A click on the background (or on what the open scene does not hold) clears the selection.
    selection->SetSelectedObject(picked);
}

void SceneEditorWindow::ShowEntityMenu(const QPointF& globalPosition)
{
    const auto point = ViewPointAt(globalPosition);
    if (!point || !m_camera)
    {
        return;
    }
    // The menu acts on the entity under the pointer, or on all chosen ones when it is among them.
    const std::string picked = SelectionAt(*point);
    // With A and B chosen, a right click on A keeps both, one on C chooses C alone, and one on the
    // background clears the selection.
    if (picked.empty() || !Core::GetSelectionManager()->IsSelected(picked))
    {
        PickAt(*point, false);
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sceneViewMenu"));
    // popup() returns at once and the menu stays open after this method ends, so it is made on the
    // heap and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Chosen() is asked after the pick above, so the entry's state fits the selection the menu
    // will act on.
    menu->addAction(tr("Frame Selected"), this, &SceneEditorWindow::FrameSelection)
        ->setEnabled(!EntityActions::Chosen().empty());
    menu->addSeparator();
    m_entityActions->AddToMenu(*menu);
    menu->popup(globalPosition.toPoint());
}

void SceneEditorWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_gizmo.Release();
    }
    // A right click that did not turn the view opens the entity menu.
    constexpr qreal kClickSlack = 4.0;
    // The horizontal and vertical distances are added: 2 and 1 pixels make 3, a click, while 3 and
    // 2 make 5, a turn. Only the press and release positions count, so a turn that ends where it
    // began also opens the menu.
    if (event->button() == Qt::RightButton && m_drag == Drag::Look &&
        (event->position() - m_rightPressPosition).manhattanLength() < kClickSlack)
    {
        ShowEntityMenu(event->globalPosition());
    }
    // Cleared after the test above, which still needs to see Look. The release of any button ends
    // the camera drag.
    m_drag = Drag::None;
}

void SceneEditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    // The gizmo comes first: while a handle is dragged the camera stays still, even if m_drag is
    // set. Outside the drawing there is no point, so the dragged entities wait until the pointer
    // returns.
    if (m_gizmo.IsDragging() || m_drag == Drag::None)
    {
        const auto point = ViewPointAt(event->globalPosition());
        if (point && m_gizmo.IsDragging())
        {
            m_gizmo.DragTo(*m_camera, *point, event->modifiers().testFlag(Qt::ControlModifier));
        }
        else if (point && m_gizmo.Hover(*m_camera, *point))
        {
            // Repaints only when Hover reports true, so that plain pointer moves do not each cost
            // a frame.
            update();
        }
        return;
    }
    if (!m_camera)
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
    else if (m_drag == Drag::Orbit)
    {
        // The distance is then measured along the view direction: from 0, 0, 0 looking along 0, 0,
        // 1, a pivot at 2, 0, 6 gives 6. A pivot beside or behind the camera would give zero or
        // less, so the near plane's distance is the lower limit.
        CameraSteering::Orbit(transform, m_orbitPivot, dx, dy);
        // The target lies at the pivot's depth.
        m_targetDistance =
            std::max((m_orbitPivot - transform.GetPosition()).Dot(transform.Forward()), m_camera->GetNearZ());
    }
    else
    {
        PanCamera(transform, dx, dy);
    }
    // dx and dy are steps since the previous event, not since the press. Without this update each
    // move would apply the whole path again.
    m_lastMousePosition = position;
    update();
}

void SceneEditorWindow::wheelEvent(QWheelEvent* event)
{
    if (!ViewPointAt(event->globalPosition()))
    {
        return;
    }
    // Qt gives the angle in eighths of a degree, so 120 becomes 15 degrees and then 1 notch, and a
    // finer wheel's 60 becomes 0.5. The result of Dolly is taken off the distance: 5 with a
    // returned 1 leaves 4, which keeps the target in place as the camera nears it.
    m_targetDistance -= CameraSteering::Dolly(
        *m_camera->GetTransform(), static_cast<float>(event->angleDelta().y()) / 8.0f / kDegreesPerWheelNotch,
        m_targetDistance);
    update();
}

void SceneEditorWindow::FrameSelection()
{
    const auto entities = SceneViewGizmo::ChosenEntities();
    if (m_camera && !entities.empty())
    {
        // The last entity is the primary one, as ToggledIn puts a newly added entity at the end.
        // Taking over the returned distance makes later orbits and wheel steps work from the
        // framed entity.
        m_targetDistance = FrameEntity(*m_camera, *entities.back());
        update();
    }
}

void SceneEditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Tested before the flying keys, so Escape reaches the gizmo even while the right button is
    // held.
    if (event->key() == Qt::Key_Escape && m_gizmo.IsDragging())
    {
        m_gizmo.Cancel();
    }
    // Flying needs the right button held, as in other editors.
    else if (m_camera && m_drag == Drag::Look &&
             CameraSteering::MoveForKey(*m_camera->GetTransform(), event->key()))
    {
        // Each key event makes one move, so a held key keeps flying through the keyboard's
        // auto-repeat.
        update();
    }
    else if (event->key() == Qt::Key_F)
    {
        FrameSelection();  // in the editor window, its View menu's F frames from any panel first
    }
}
}  // namespace ZelvarEditor::GUI::QT
