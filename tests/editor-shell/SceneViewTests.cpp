// The scene view without a graphics device: its message, its editor camera, the camera's mouse
// and keyboard controls, picking entities with a click and each scene's remembered camera.
#include "EditorCoreFixture.h"
#include "RenderViewport.h"
#include "SceneEditorWindow.h"
#include "SceneHierarchyWindow.h"
#include "SceneUndoStack.h"
#include "SceneViewGizmo.h"
#include "WindowFocus.h"

#include "GameEntityModel.h"

#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/ScenePicking.h>
#include <ZelvarEditor/SceneViewOverlay.h>
#include <ZelvarEditor/SelectionManager.h>
#include <ZelvarEditor/TransformGizmo.h>

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

using ZelvarEditor::GUI::QT::SceneEditorWindow;
using ZelvarEditor::GUI::QT::SceneUndoStack;
using ZelvarEngine::Transform;

namespace
{
void ExpectSameTransform(const Transform& actual, const Transform& expected, const std::string& what)
{
    const auto a = actual.Matrix();
    const auto e = expected.Matrix();
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_NEAR(a(row, column), e(row, column), 1e-4f) << what << " at " << row << "," << column;
        }
    }
}

class SceneViewTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        ZelvarEngine::Logger::ClearLogs();
        // Inside a host window the panel can be collapsed to nothing, as a dock can do to it.
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 600);
        m_undoStack = new SceneUndoStack(m_host.get());
        m_view = new SceneEditorWindow(*m_undoStack, m_host.get());
    }

    void TearDown() override
    {
        m_host.reset();
        EditorCoreFixture::TearDown();
    }

    void ShowAt(QSize size)
    {
        m_view->resize(size);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        // The view's keys are shortcuts while it has the focus in the active window.
        ASSERT_TRUE(ActivateWindow(*m_host));
        m_view->setFocus();
    }

    void SendMouse(QEvent::Type type, Qt::MouseButton button, QPoint position,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, position, m_view->mapToGlobal(position), button, held, modifiers);
        QCoreApplication::sendEvent(m_view, &event);
    }

    Transform CameraTransform() { return *m_view->GetEditorCamera()->GetTransform(); }

    float DrawingAspect()
    {
        return ZelvarEditor::GUI::QT::RenderViewport::AspectOf(
            m_view->findChild<QWidget*>(QStringLiteral("renderViewport"))->size());
    }

    // A point of the view inside its drawing area, `x` and `y` from 0 to 1 across it.
    QPoint ViewPoint(double x, double y)
    {
        const auto* surface = m_view->findChild<QWidget*>(QStringLiteral("contextWidget"));
        const QPoint inSurface(int(x * (surface->width() - 1)), int(y * (surface->height() - 1)));
        return surface->mapTo(m_view, inSurface);
    }

    // Adds a sphere of radius 0.5 at `position` to the open scene; returns its selection string.
    std::string AddSphere(const ZelvarEngine::Vector3& position)
    {
        auto entity = std::make_shared<ZelvarEngine::GameEntity>("Sphere");
        auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
        renderer->mesh = ZelvarEngine::ShapeBuilder::CreateSphere(0.5f);
        entity->renderer = renderer;
        entity->transform->SetPosition(position);
        const ZelvarEngine::Guid uuid = m_engine->GetSceneManager()->AddEntity(entity);
        return std::string(ZelvarEditor::Core::Selection::kEntityPrefix) +
               ZelvarEditor::Core::GuidGenerator::GUIDToString(uuid);
    }

    // Shows the view looking along +Z from the origin with a sphere chosen at `position`; returns
    // the sphere and the gizmo's size on it.
    std::pair<std::shared_ptr<ZelvarEngine::GameEntity>, float> ShowWithASphereChosenAt(
        const ZelvarEngine::Vector3& position)
    {
        ShowAt({400, 300});
        *m_view->GetEditorCamera()->GetTransform() = Transform();
        m_engine->GetSelectionManager()->SetSelectedObject(AddSphere(position));
        return {m_engine->GetSceneManager()->GetCurrentScene()->entities.back(),
                ZelvarEditor::Core::GizmoSize(*m_view->GetEditorCamera(), position)};
    }

    std::string Selected() { return m_engine->GetSelectionManager()->GetSelectedObject(); }

    // The point of the view where a world point appears.
    QPoint ViewPointOf(const ZelvarEngine::Vector3& world)
    {
        const auto ndc = ZelvarEditor::Core::ViewPosition(*m_view->GetEditorCamera(), world);
        EXPECT_TRUE(ndc.has_value());
        return ndc ? ViewPoint((ndc->x + 1.0) / 2.0, (1.0 - ndc->y) / 2.0) : QPoint();
    }

    // Drags with the left button from one world point's place in the view to another's.
    void DragBetween(const ZelvarEngine::Vector3& from, const ZelvarEngine::Vector3& to,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPointOf(from), modifiers);
        SendMouse(QEvent::MouseMove, Qt::LeftButton, (ViewPointOf(from) + ViewPointOf(to)) / 2, modifiers);
        SendMouse(QEvent::MouseMove, Qt::LeftButton, ViewPointOf(to), modifiers);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPointOf(to), modifiers);
    }

    std::unique_ptr<QWidget> m_host;
    SceneUndoStack* m_undoStack = nullptr;
    SceneEditorWindow* m_view = nullptr;
};
}  // namespace

TEST_F(SceneViewTest, WithoutADeviceTheViewSaysSoAndLogsIt)
{
    ShowAt({400, 300});
    EXPECT_EQ(m_view->GetGraphicContext(), nullptr);
    auto* message = m_view->findChild<QLabel*>(QStringLiteral("messageLabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_FALSE(message->text().isEmpty());

    // Further resizes and render requests neither crash nor repeat the error.
    m_view->resize(500, 350);
    m_engine->GetSceneManager()->RequestRender();
    QCoreApplication::processEvents();
    int errors = 0;
    for (const auto& entry : ZelvarEngine::Logger::GetEntries())
    {
        errors +=
            entry.level == ZelvarEngine::LogLevelError && entry.message.starts_with("Scene view:") ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
}

TEST_F(SceneViewTest, TheFirstResizeCreatesTheEditorCamera)
{
    EXPECT_EQ(m_view->GetEditorCamera(), nullptr) << "no camera before the first resize";
    ShowAt({400, 300});
    const auto camera = m_view->GetEditorCamera();
    ASSERT_NE(camera, nullptr);
    // The drawing fills the panel below the gizmo's tool bar.
    EXPECT_FLOAT_EQ(camera->GetAspect(), DrawingAspect());
    EXPECT_GT(camera->GetAspect(), 400.0f / 300.0f);
    EXPECT_FLOAT_EQ(camera->GetFovAngle(), 45.0f);
    EXPECT_FLOAT_EQ(camera->GetNearZ(), 0.1f);
    EXPECT_FLOAT_EQ(camera->GetFarZ(), 1000.0f);

    m_view->resize(600, 300);
    EXPECT_FLOAT_EQ(camera->GetAspect(), DrawingAspect());
    EXPECT_GT(camera->GetAspect(), 2.0f);
}

TEST_F(SceneViewTest, ACollapsedPanelKeepsTheLastAspect)
{
    ShowAt({0, 0});
    m_view->resize(300, 0);
    EXPECT_EQ(m_view->GetEditorCamera(), nullptr) << "nothing is created for an empty panel";

    m_view->resize(400, 200);
    const auto camera = m_view->GetEditorCamera();
    ASSERT_NE(camera, nullptr);
    const float aspect = DrawingAspect();
    for (const QSize collapsed : {QSize(400, 0), QSize(0, 200), QSize(0, 0)})
    {
        m_view->resize(collapsed);
        EXPECT_TRUE(std::isfinite(camera->GetAspect()));
        EXPECT_FLOAT_EQ(camera->GetAspect(), aspect);
    }
}

TEST_F(SceneViewTest, RightDragInsideTheViewTurnsTheCamera)
{
    ShowAt({400, 300});
    const Transform start = CameraTransform();

    // The one-pixel margin around the drawing area does not start turning.
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, {0, 0});
    SendMouse(QEvent::MouseMove, Qt::RightButton, {20, 0});
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, {20, 0});
    ExpectSameTransform(CameraTransform(), start, "press on the margin");

    // Other buttons do not turn it either.
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, {100, 100});
    SendMouse(QEvent::MouseMove, Qt::LeftButton, {120, 100});
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, {120, 100});
    ExpectSameTransform(CameraTransform(), start, "left drag");

    // 20 pixels to the right turn the camera by -1 degree about its up direction.
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, {100, 100});
    SendMouse(QEvent::MouseMove, Qt::RightButton, {120, 100});
    Transform expected = start;
    expected.RotateAround(expected.Up(), -1.0f);
    ExpectSameTransform(CameraTransform(), expected, "20 pixels right");

    // Then 10 pixels down turn it by -0.5 degree about its (new) right direction.
    SendMouse(QEvent::MouseMove, Qt::RightButton, {120, 110});
    expected.RotateAround(expected.Right(), -0.5f);
    ExpectSameTransform(CameraTransform(), expected, "10 pixels down");

    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, {120, 110});
    SendMouse(QEvent::MouseMove, Qt::NoButton, {200, 200});
    ExpectSameTransform(CameraTransform(), expected, "moving after the release");
}

TEST_F(SceneViewTest, WasdFliesATenthPerPressOnlyWhileTheRightButtonIsHeld)
{
    ShowAt({400, 300});
    struct Case
    {
        Qt::Key key;
        float forward;
        float right;
    };
    for (const bool held : {false, true})
    {
        if (held)
        {
            SendMouse(QEvent::MouseButtonPress, Qt::RightButton, ViewPoint(0.5, 0.5));
        }
        for (const Case& c :
             {Case{Qt::Key_W, 0.1f, 0.0f}, Case{Qt::Key_S, -0.1f, 0.0f}, Case{Qt::Key_A, 0.0f, -0.1f},
              Case{Qt::Key_D, 0.0f, 0.1f}, Case{Qt::Key_Q, 0.0f, 0.0f}})
        {
            Transform expected = CameraTransform();
            expected.MoveForward(held ? c.forward : 0.0f);
            expected.MoveRight(held ? c.right : 0.0f);
            QTest::keyClick(m_view, c.key);
            ExpectSameTransform(
                CameraTransform(), expected,
                "key " + std::to_string(c.key) + (held ? " with the right button" : " alone"));
        }
    }
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, ViewPoint(0.5, 0.5));
    const Transform released = CameraTransform();
    QTest::keyClick(m_view, Qt::Key_W);
    ExpectSameTransform(CameraTransform(), released, "W after the release");
}

TEST_F(SceneViewTest, ALeftClickSelectsTheEntityUnderTheCursorEverywhere)
{
    auto* hierarchy = new ZelvarEditor::GUI::QT::SceneHierarchyWindow(
        *new ZelvarEditor::GUI::QT::SceneUndoStack(m_host.get()), m_host.get());
    ShowAt({400, 300});
    // The camera at the origin looks along +Z: the sphere fills the middle of the view.
    *m_view->GetEditorCamera()->GetTransform() = Transform();
    const std::string sphere = AddSphere({0.0f, 0.0f, 3.0f});
    AddSphere({0.0f, 0.0f, 6.0f});  // hidden behind the first

    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPoint(0.5, 0.5));
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPoint(0.5, 0.5));
    EXPECT_EQ(Selected(), sphere);
    const QModelIndex row =
        hierarchy->findChild<QListView*>(QStringLiteral("gameEntityList"))->currentIndex();
    EXPECT_EQ(std::string(ZelvarEditor::Core::Selection::kEntityPrefix) +
                  row.data(ZelvarEditor::GUI::QT::GameEntityModel::UuidRole).toString().toStdString(),
              sphere)
        << "the hierarchy follows";

    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPoint(0.05, 0.05));
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPoint(0.05, 0.05));
    EXPECT_EQ(Selected(), "") << "the background clears the selection";
    EXPECT_FALSE(
        hierarchy->findChild<QListView*>(QStringLiteral("gameEntityList"))->currentIndex().isValid());
}

TEST_F(SceneViewTest, MiddleDragPansTheWheelDolliesAndFFramesTheSelection)
{
    ShowAt({400, 300});
    *m_view->GetEditorCamera()->GetTransform() = Transform();

    SendMouse(QEvent::MouseButtonPress, Qt::MiddleButton, ViewPoint(0.5, 0.5));
    SendMouse(QEvent::MouseMove, Qt::MiddleButton, ViewPoint(0.5, 0.5) + QPoint(100, -50));
    SendMouse(QEvent::MouseButtonRelease, Qt::MiddleButton, ViewPoint(0.5, 0.5) + QPoint(100, -50));
    // The scene follows the mouse: the camera goes left and down.
    EXPECT_NEAR(CameraTransform().GetPosition().x, -1.0f, 1e-4f);
    EXPECT_NEAR(CameraTransform().GetPosition().y, -0.5f, 1e-4f);
    EXPECT_NEAR(CameraTransform().GetPosition().z, 0.0f, 1e-4f);

    const QPoint centre = m_view->mapToGlobal(ViewPoint(0.5, 0.5));
    QWheelEvent wheel(ViewPoint(0.5, 0.5), centre, QPoint(), QPoint(0, 2 * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view, &wheel);
    const float dollied = CameraTransform().GetPosition().z;
    EXPECT_GT(dollied, 0.5f) << "two notches forward";

    const std::string sphere = AddSphere({4.0f, 2.0f, 10.0f});
    QTest::keyClick(m_view, Qt::Key_F);
    EXPECT_EQ(CameraTransform().GetPosition().z, dollied) << "nothing selected: F does nothing";
    m_engine->GetSelectionManager()->SetSelectedObject(sphere);
    QTest::keyClick(m_view, Qt::Key_F);
    // Looking along +Z at the sphere from in front of it, with the sphere in the middle of the view.
    EXPECT_NEAR(CameraTransform().GetPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(CameraTransform().GetPosition().y, 2.0f, 1e-4f);
    EXPECT_LT(CameraTransform().GetPosition().z, 10.0f - 1.0f);
    m_engine->GetSelectionManager()->SetSelectedObject(std::string());
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPoint(0.5, 0.5));
    EXPECT_EQ(Selected(), sphere) << "the framed sphere lies under the middle of the view";
}

// Each wheel notch goes a share of the way to the view's target (the framed entity), or to the
// ground where the view meets it nearer, so the step shrinks near them and no number of notches
// passes either.
TEST_F(SceneViewTest, TheWheelDolliesByAShareOfTheWayAndNeverPassesTheGroundOrTheTarget)
{
    ShowAt({400, 300});
    const auto wheel = [&](int notches)
    {
        for (int i = 0; i < std::abs(notches); ++i)
        {
            QWheelEvent event(ViewPoint(0.5, 0.5), m_view->mapToGlobal(ViewPoint(0.5, 0.5)), QPoint(),
                              QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_view, &event);
        }
    };
    using ZelvarEngine::Vector3;
    // Looking down at the ground at 45 degrees from 2 units above it.
    Transform looking;
    looking.SetPosition({0.0f, 2.0f, 0.0f});
    looking.SetRotation({1.0f, 0.0f, 0.0f}, -45.0f);
    ASSERT_LT(looking.Forward().y, -0.5f) << "the turn looks down";
    *m_view->GetEditorCamera()->GetTransform() = looking;
    wheel(1);
    const float firstStep = (CameraTransform().GetPosition() - looking.GetPosition()).Length();
    wheel(19);
    EXPECT_GT(CameraTransform().GetPosition().y, 0.0f) << "20 notches stay above the ground";
    const float lastStep = (CameraTransform().GetPosition() - looking.GetPosition()).Length();
    wheel(1);
    EXPECT_LT((CameraTransform().GetPosition() - looking.GetPosition()).Length() - lastStep,
              firstStep / 10.0f)
        << "near the ground a notch goes a small way";
    wheel(-21);
    EXPECT_NEAR(CameraTransform().GetPosition().y, 2.0f, 1e-3f) << "as many notches back return";

    // Framed, the entity is the target: looking level, 20 notches end in front of it.
    *m_view->GetEditorCamera()->GetTransform() = Transform();
    const Vector3 sphere{0.0f, 0.0f, 30.0f};
    m_engine->GetSelectionManager()->SetSelectedObject(AddSphere(sphere));
    m_view->FrameSelection();
    const float framed = sphere.z - CameraTransform().GetPosition().z;
    wheel(20);
    const float left = sphere.z - CameraTransform().GetPosition().z;
    EXPECT_GT(left, 0.0f) << "the target is never passed";
    EXPECT_LT(left, framed / 50.0f) << "but it is neared";
}

// Alt+left drag turns the camera about the chosen entities' centre (the view's target when none is
// chosen): the pivot keeps its distance and its place in the view.
TEST_F(SceneViewTest, AltDragOrbitsAboutTheSelectionOrTheTarget)
{
    ShowAt({400, 300});
    using ZelvarEngine::Vector3;
    const std::string sphere = AddSphere({2.0f, 0.5f, 8.0f});
    for (const bool chosen : {false, true})
    {
        *m_view->GetEditorCamera()->GetTransform() = Transform();
        m_engine->GetSelectionManager()->SetSelectedObject(chosen ? sphere : std::string());
        // Without a selection (first), the target of a new view lies 5 units ahead.
        const Vector3 pivot = chosen ? Vector3{2.0f, 0.5f, 8.0f} : Vector3{0.0f, 0.0f, 5.0f};
        const auto before = ZelvarEditor::Core::ViewPosition(*m_view->GetEditorCamera(), pivot);
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPoint(0.5, 0.5), Qt::AltModifier);
        SendMouse(QEvent::MouseMove, Qt::LeftButton, ViewPoint(0.5, 0.5) + QPoint(80, 30), Qt::AltModifier);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPoint(0.5, 0.5) + QPoint(80, 30),
                  Qt::AltModifier);
        const std::string what = chosen ? "about the selection" : "about the target";
        EXPECT_GT(CameraTransform().GetPosition().Length(), 1.0f) << what << ": the camera went round";
        EXPECT_NEAR((CameraTransform().GetPosition() - pivot).Length(), pivot.Length(), 1e-3f) << what;
        const auto after = ZelvarEditor::Core::ViewPosition(*m_view->GetEditorCamera(), pivot);
        ASSERT_TRUE(before && after);
        EXPECT_NEAR(after->x, before->x, 1e-3f) << what;
        EXPECT_NEAR(after->y, before->y, 1e-3f) << what;
        EXPECT_EQ(Selected(), chosen ? sphere : "") << what << ": an orbit picks nothing";
    }
}

TEST_F(SceneViewTest, AGizmoDragMovesTheSelectionAlongOneAxisAsOneUndoStep)
{
    ShowAt({400, 300});
    *m_view->GetEditorCamera()->GetTransform() = Transform();
    const ZelvarEngine::Vector3 start{0.0f, 0.0f, 6.0f};
    const std::string sphere = AddSphere(start);
    m_engine->GetSelectionManager()->SetSelectedObject(sphere);
    const auto entity = m_engine->GetSceneManager()->GetCurrentScene()->entities.back();
    const float size = ZelvarEditor::Core::GizmoSize(*m_view->GetEditorCamera(), start);

    // Along the X handle, then up and to the right: the sphere goes along X only.
    DragBetween(start + ZelvarEngine::Vector3{0.6f * size, 0.0f, 0.0f},
                start + ZelvarEngine::Vector3{1.6f * size, 0.4f, 0.0f});
    const ZelvarEngine::Vector3 moved = entity->transform->GetPosition();
    EXPECT_GT(moved.x, 0.5f * size);
    EXPECT_EQ(moved.y, start.y);
    EXPECT_EQ(moved.z, start.z);
    EXPECT_EQ(Selected(), sphere) << "grabbing a handle picks nothing";
    ASSERT_EQ(m_undoStack->count(), 1);
    EXPECT_EQ(m_undoStack->undoText(), "Move Sphere");
    m_undoStack->undo();
    EXPECT_EQ(entity->transform->GetPosition(), start);
    m_undoStack->redo();
    EXPECT_EQ(entity->transform->GetPosition(), moved);

    // Escape during a drag puts the sphere back and leaves no step.
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton,
              ViewPointOf(moved + ZelvarEngine::Vector3{0.6f * size, 0, 0}));
    SendMouse(QEvent::MouseMove, Qt::LeftButton, ViewPointOf(moved + ZelvarEngine::Vector3{size, 0, 0}));
    QTest::keyClick(m_view, Qt::Key_Escape);
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton,
              ViewPointOf(moved + ZelvarEngine::Vector3{size, 0, 0}));
    EXPECT_EQ(entity->transform->GetPosition(), moved);
    EXPECT_EQ(m_undoStack->count(), 1);
}

TEST_F(SceneViewTest, TheSquareBetweenTwoHandlesMovesTheSelectionInTheirPlane)
{
    const ZelvarEngine::Vector3 start{0.0f, 0.0f, 6.0f};
    const auto [entity, size] = ShowWithASphereChosenAt(start);

    // The X-Y square faces the camera, between the X and Y handles.
    DragBetween(start + ZelvarEngine::Vector3{0.38f, 0.38f, 0.0f} * size,
                start + ZelvarEngine::Vector3{1.0f, 0.2f, 0.0f} * size);
    const ZelvarEngine::Vector3 moved = entity->transform->GetPosition();
    EXPECT_NEAR(moved.x, 0.62f * size, 0.05f * size);
    EXPECT_NEAR(moved.y, -0.18f * size, 0.05f * size);
    EXPECT_EQ(moved.z, start.z);
    EXPECT_EQ(m_undoStack->undoText(), "Move Sphere");
}

TEST_F(SceneViewTest, DigitsAndTheToolBarSwitchTheGizmoBetweenMoveRotateAndScale)
{
    ShowAt({400, 300});
    *m_view->GetEditorCamera()->GetTransform() = Transform();
    const ZelvarEngine::Vector3 start{0.0f, 0.0f, 6.0f};
    m_engine->GetSelectionManager()->SetSelectedObject(AddSphere(start));
    const auto entity = m_engine->GetSceneManager()->GetCurrentScene()->entities.back();
    const auto* scaleButton = m_view->findChild<QToolButton*>(QStringLiteral("scaleToolButton"));
    auto* rotateButton = m_view->findChild<QToolButton*>(QStringLiteral("rotateToolButton"));
    const auto* moveButton = m_view->findChild<QToolButton*>(QStringLiteral("moveToolButton"));
    ASSERT_TRUE(scaleButton && rotateButton && moveButton);
    EXPECT_TRUE(moveButton->isChecked());

    QTest::keyClick(m_view, Qt::Key_3);
    EXPECT_TRUE(scaleButton->isChecked());
    const float size = ZelvarEditor::Core::GizmoSize(*m_view->GetEditorCamera(), start);
    DragBetween(start + ZelvarEngine::Vector3{size, 0.0f, 0.0f},
                start + ZelvarEngine::Vector3{2.0f * size, 0.0f, 0.0f});
    EXPECT_NEAR(entity->transform->GetScale().x, 2.0f, 0.1f) << "the handle's length doubled";
    EXPECT_EQ(entity->transform->GetScale().y, 1.0f);
    EXPECT_EQ(entity->transform->GetPosition(), start);
    EXPECT_EQ(m_undoStack->undoText(), "Scale Sphere");

    rotateButton->click();
    // The Z circle faces the camera: a quarter of the way round it turns the sphere a quarter.
    const float diagonal = 0.7071f * size;
    DragBetween(start + ZelvarEngine::Vector3{diagonal, diagonal, 0.0f},
                start + ZelvarEngine::Vector3{-diagonal, diagonal, 0.0f});
    EXPECT_NEAR(std::fabs(entity->transform->GetRotationAngle()), 90.0f, 3.0f);
    EXPECT_EQ(m_undoStack->count(), 2);
    EXPECT_EQ(m_undoStack->undoText(), "Rotate Sphere");
    QTest::keyClick(m_view, Qt::Key_1);
    EXPECT_TRUE(moveButton->isChecked());
}

// Ctrl+click adds an entity to the chosen ones or takes it out; the gizmo then sits at their centre
// and a drag moves, turns or scales them all about it as one step.
TEST_F(SceneViewTest, CtrlClickChoosesSeveralEntitiesWhichTheGizmoEditsTogether)
{
    ShowAt({400, 300});
    *m_view->GetEditorCamera()->GetTransform() = Transform();
    using ZelvarEngine::Vector3;
    const Vector3 centre{0.0f, 0.0f, 6.0f};
    const Vector3 apart{1.2f, 0.0f, 0.0f};
    const std::string left = AddSphere(centre - apart);
    const std::string right = AddSphere(centre + apart);
    const auto& entities = m_engine->GetSceneManager()->GetCurrentScene()->entities;
    const auto leftEntity = entities[entities.size() - 2];
    const auto rightEntity = entities.back();
    const auto click = [&](const Vector3& at, Qt::KeyboardModifiers modifiers)
    {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPointOf(at), modifiers);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPointOf(at), modifiers);
    };
    const auto chosen = [&] { return m_engine->GetSelectionManager()->GetSelectedObjects(); };

    click(centre - apart, Qt::NoModifier);
    click(centre + apart, Qt::ControlModifier);
    EXPECT_EQ(chosen(), (std::vector<std::string>{left, right})) << "the right one joins as the primary";
    click(centre + Vector3{0.0f, 2.0f, 0.0f}, Qt::ControlModifier);
    EXPECT_EQ(chosen().size(), 2u) << "Ctrl+click on the background keeps the selection";

    // Each chosen entity has its box.
    ZelvarEditor::GUI::QT::SceneViewGizmo gizmo(*m_undoStack);
    size_t boxLines = 0;
    for (const auto& line : gizmo.Overlay(*m_view->GetEditorCamera(), 300.0f).onTop)
    {
        boxLines += line.color == ZelvarEditor::Core::kSelectionColor ? 1 : 0;
    }
    EXPECT_EQ(boxLines, 2u * 12u);

    const float size = ZelvarEditor::Core::GizmoSize(*m_view->GetEditorCamera(), centre);
    struct Case
    {
        Qt::Key modeKey;
        Vector3 from;  // from the centre, in the gizmo's size
        Vector3 to;
        const char* text;
        Vector3 leftAfter;  // roughly
        Vector3 rightAfter;
    };
    for (const Case& c : {
             Case{Qt::Key_1,
                  {0.6f, 0, 0},
                  {1.6f, 0, 0},
                  "Move 2 Entities",
                  centre - apart + Vector3{size, 0, 0},
                  centre + apart + Vector3{size, 0, 0}},
             // A quarter turn about the centre: the right one goes to the top.
             Case{Qt::Key_2,
                  {0.7071f, 0.7071f, 0},
                  {-0.7071f, 0.7071f, 0},
                  "Rotate 2 Entities",
                  centre - Vector3{0, 1.2f, 0},
                  centre + Vector3{0, 1.2f, 0}},
             // The scale handles go along the primary's own axes, here the world's: doubling spreads them.
             Case{Qt::Key_3,
                  {1.0f, 0, 0},
                  {2.0f, 0, 0},
                  "Scale 2 Entities",
                  centre - apart * 2.0f,
                  centre + apart * 2.0f},
         })
    {
        QTest::keyClick(m_view, c.modeKey);
        DragBetween(centre + c.from * size, centre + c.to * size);
        EXPECT_EQ(m_undoStack->undoText(), c.text);
        for (const auto& [entity, expected] :
             {std::pair{leftEntity, c.leftAfter}, std::pair{rightEntity, c.rightAfter}})
        {
            const Vector3 position = entity->transform->GetPosition();
            EXPECT_NEAR(position.x, expected.x, 0.1f) << c.text;
            EXPECT_NEAR(position.y, expected.y, 0.1f) << c.text;
            EXPECT_NEAR(position.z, expected.z, 0.1f) << c.text;
        }
        const int steps = m_undoStack->count();
        m_undoStack->undo();
        EXPECT_EQ(leftEntity->transform->GetPosition(), centre - apart) << "one undo puts both back";
        EXPECT_EQ(rightEntity->transform->GetPosition(), centre + apart);
        EXPECT_EQ(steps, m_undoStack->index() + 1);
    }

    click(centre - apart, Qt::ControlModifier);
    EXPECT_EQ(chosen(), std::vector<std::string>{right}) << "Ctrl+click on a chosen entity takes it out";
    click(centre - apart, Qt::NoModifier);
    EXPECT_EQ(chosen(), std::vector<std::string>{left}) << "a plain click replaces the selection";
}

// The tool bar's Local/World switch (X in the view) turns the Move and Rotate handles to the
// selected entity's own axes and back.
TEST_F(SceneViewTest, TheLocalWorldSwitchTurnsTheHandlesToTheEntitysOwnAxes)
{
    const ZelvarEngine::Vector3 start{0.0f, 0.0f, 6.0f};
    const auto [entity, size] = ShowWithASphereChosenAt(start);
    ASSERT_TRUE(ActivateWindow(*m_host));
    m_view->setFocus();
    // Turned about Y, the sphere's own X axis runs across the view and away from the camera.
    entity->transform->SetRotation({0.0f, 1.0f, 0.0f}, 45.0f);
    const ZelvarEngine::Vector3 ownX = entity->transform->Right();
    auto* button = m_view->findChild<QToolButton*>(QStringLiteral("gizmoSpaceToolButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "World");
    EXPECT_EQ(button->toolTip(), "Move and turn along the world's axes or the selected entity's own (X)");

    struct Case
    {
        const char* name;
        std::function<void()> switchSpace;
        const char* text;
        bool alongOwnAxis;
    };
    for (const Case& c : {Case{"the button", [&] { button->click(); }, "Local", true},
                          Case{"X", [&] { QTest::keyClick(m_view, Qt::Key_X); }, "World", false},
                          Case{"X again", [&] { QTest::keyClick(m_view, Qt::Key_X); }, "Local", true}})
    {
        c.switchSpace();
        EXPECT_EQ(button->text(), c.text) << c.name;
        // Grabbing the X handle where the own X axis shows and dragging along it.
        DragBetween(start + ownX * (0.6f * size), start + ownX * (1.6f * size));
        const ZelvarEngine::Vector3 moved = entity->transform->GetPosition() - start;
        EXPECT_GT(moved.x, 0.2f * size) << c.name;
        if (c.alongOwnAxis)
        {
            EXPECT_NEAR(moved.z / moved.x, ownX.z / ownX.x, 1e-3f) << c.name << ": along the own X axis";
        }
        else
        {
            EXPECT_EQ(moved.z, 0.0f) << c.name << ": along the world's X axis";
        }
        m_undoStack->undo();
    }
}

// Ctrl during a drag snaps the change to whole steps of the "Snap" menu (0.5 unit, 15 degrees
// and 0.1 of scale at first); the steps are kept in the project's preferences.
TEST_F(SceneViewTest, CtrlSnapsAGizmoDragInTheStepsOfTheSnapMenu)
{
    const ZelvarEngine::Vector3 start{0.0f, 0.0f, 6.0f};
    const auto [entity, size] = ShowWithASphereChosenAt(start);
    const auto onCircle = [&](float degrees)
    {
        const float radians = degrees * 3.14159265f / 180.0f;
        return start + ZelvarEngine::Vector3{std::cos(radians), std::sin(radians), 0.0f} * size;
    };
    using ZelvarEngine::Vector3;
    struct Case
    {
        const char* name;
        Qt::Key modeKey;
        Vector3 from;
        Vector3 to;
        // What the drag changed: the position's x, the angle, the scale's x.
        float (*change)(const Transform&);
        float free;
        // How near the free change comes, with the pointer on whole pixels.
        float freeTolerance;
        float snapped;
    };
    const auto x = [](const Transform& t) { return t.GetPosition().x; };
    const auto angle = [](const Transform& t) { return std::fabs(t.GetRotationAngle()); };
    const auto scale = [](const Transform& t) { return t.GetScale().x; };
    for (const Case& c : {
             Case{"move", Qt::Key_1, start + Vector3{0.6f * size, 0, 0},
                  start + Vector3{0.6f * size + 1.3f, 0, 0}, x, 1.3f, 0.03f, 1.5f},
             Case{"rotate", Qt::Key_2, onCircle(45.0f), onCircle(125.0f), angle, 80.0f, 3.0f, 75.0f},
             Case{"scale", Qt::Key_3, start + Vector3{size, 0, 0}, start + Vector3{1.37f * size, 0, 0}, scale,
                  1.37f, 0.03f, 1.4f},
         })
    {
        QTest::keyClick(m_view, c.modeKey);
        for (const bool ctrl : {false, true})
        {
            DragBetween(c.from, c.to, ctrl ? Qt::ControlModifier : Qt::NoModifier);
            EXPECT_NEAR(c.change(*entity->transform), ctrl ? c.snapped : c.free,
                        ctrl ? 1e-3f : c.freeTolerance)
                << c.name << (ctrl ? " with Ctrl" : " without Ctrl");
            m_undoStack->undo();
        }
    }

    auto* moveStep = m_view->findChild<QDoubleSpinBox*>(QStringLiteral("snapMoveField"));
    ASSERT_NE(moveStep, nullptr);
    moveStep->setValue(0.25);
    QTest::keyClick(m_view, Qt::Key_1);
    DragBetween(start + Vector3{0.6f * size, 0, 0}, start + Vector3{0.6f * size + 1.2f, 0, 0},
                Qt::ControlModifier);
    EXPECT_NEAR(entity->transform->GetPosition().x, 1.25f, 1e-4f) << "the step set in the menu";

    // A new view (the next run of the editor) snaps in the same steps.
    m_host.reset();
    m_host = std::make_unique<QWidget>();
    m_view = new SceneEditorWindow(*new SceneUndoStack(m_host.get()), m_host.get());
    EXPECT_EQ(m_view->findChild<QDoubleSpinBox*>(QStringLiteral("snapMoveField"))->value(), 0.25);
    EXPECT_EQ(m_view->findChild<QDoubleSpinBox*>(QStringLiteral("snapRotateField"))->value(), 15.0);
}

TEST_F(SceneViewTest, EachSceneKeepsItsOwnCamera)
{
    const std::string first = CreateSceneFile("First");
    const std::string second = CreateSceneFile("Second");
    const auto scenes = m_engine->GetSceneManager();
    ASSERT_TRUE(scenes->LoadScene(first));
    ShowAt({400, 300});
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, ViewPoint(0.5, 0.5));
    QTest::keyClick(m_view, Qt::Key_W);
    const Transform inFirst = CameraTransform();

    ASSERT_TRUE(scenes->LoadScene(second));
    QTest::keyClick(m_view, Qt::Key_D);
    QTest::keyClick(m_view, Qt::Key_D);
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, ViewPoint(0.5, 0.5));
    const Transform inSecond = CameraTransform();
    ASSERT_TRUE(scenes->LoadScene(first));
    ExpectSameTransform(CameraTransform(), inFirst, "back in the first scene");
    ASSERT_TRUE(scenes->LoadScene(second));
    ExpectSameTransform(CameraTransform(), inSecond, "back in the second scene");

    // A new view (the next run of the editor) finds the camera in the project's preferences.
    m_host.reset();
    m_host = std::make_unique<QWidget>();
    m_view = new SceneEditorWindow(*new SceneUndoStack(m_host.get()), m_host.get());
    ShowAt({400, 300});
    ExpectSameTransform(CameraTransform(), inSecond, "in a new view");
}

// The view mode starts as Preview, follows the tool bar, and each scene shows the mode it was
// last shown in, also in a new view (the next run of the editor).
TEST_F(SceneViewTest, TheToolBarSwitchesTheViewModeWhichEachSceneRemembers)
{
    using Mode = SceneEditorWindow::ViewMode;
    const std::string first = CreateSceneFile("First");
    const std::string second = CreateSceneFile("Second");
    const auto scenes = m_engine->GetSceneManager();
    ASSERT_TRUE(scenes->LoadScene(first));
    ShowAt({400, 300});
    auto* preview = m_view->findChild<QToolButton*>(QStringLiteral("previewToolButton"));
    auto* shaded = m_view->findChild<QToolButton*>(QStringLiteral("shadedToolButton"));
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(shaded, nullptr);
    EXPECT_EQ(preview->text(), "Preview");
    EXPECT_EQ(shaded->text(), "Shaded");
    EXPECT_EQ(m_view->GetViewMode(), Mode::Preview);
    EXPECT_TRUE(preview->isChecked());

    shaded->click();
    EXPECT_EQ(m_view->GetViewMode(), Mode::Shaded);
    EXPECT_FALSE(preview->isChecked());
    // The gizmo's buttons are a group of their own.
    EXPECT_TRUE(m_view->findChild<QToolButton*>(QStringLiteral("moveToolButton"))->isChecked());

    ASSERT_TRUE(scenes->LoadScene(second));
    EXPECT_EQ(m_view->GetViewMode(), Mode::Preview) << "a scene never shown shaded starts in Preview";
    EXPECT_TRUE(preview->isChecked());
    ASSERT_TRUE(scenes->LoadScene(first));
    EXPECT_EQ(m_view->GetViewMode(), Mode::Shaded);
    EXPECT_TRUE(shaded->isChecked());
    preview->click();
    shaded->click();

    m_host.reset();
    m_host = std::make_unique<QWidget>();
    m_view = new SceneEditorWindow(*new SceneUndoStack(m_host.get()), m_host.get());
    ShowAt({400, 300});
    EXPECT_EQ(m_view->GetViewMode(), Mode::Shaded) << "in a new view";
}

// A click on a light's marker or on the scene camera's frustum selects that scene setting; a
// click near a spline's curve selects the spline's entity.
TEST_F(SceneViewTest, AClickOnAMarkerSelectsItsSettingAndOneNearACurveItsSpline)
{
    ShowAt({400, 300});
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    const ZelvarEngine::Vector3 ahead = m_view->GetEditorCamera()->GetTransform()->GetPosition() +
                                        m_view->GetEditorCamera()->GetTransform()->Forward() * 6.0f;
    ZelvarEngine::PointLight light;
    light.position = ahead + m_view->GetEditorCamera()->GetTransform()->Right() * 1.5f;
    scene->pointLights.push_back(light);
    auto spline = std::make_shared<ZelvarEngine::GameEntity>("Road");
    auto curve = std::make_shared<ZelvarEngine::SplineRenderer>();
    const ZelvarEngine::Vector3 left = ahead - m_view->GetEditorCamera()->GetTransform()->Right() * 2.0f;
    const ZelvarEngine::Vector3 up = m_view->GetEditorCamera()->GetTransform()->Up();
    curve->curve = {left - up, left + up * 0.2f, left + up};
    spline->renderer = curve;
    const ZelvarEngine::Guid uuid = m_engine->GetSceneManager()->AddEntity(spline);

    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPointOf(light.position));
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPointOf(light.position));
    EXPECT_EQ(Selected(), ZelvarEditor::Core::Selection::kLights);

    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPointOf(curve->curve.Evaluate(0.5f)));
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPointOf(curve->curve.Evaluate(0.5f)));
    EXPECT_EQ(Selected(), ZelvarEditor::Core::Selection::OfEntity(uuid));

    const ZelvarEngine::Vector3 empty = ahead - up * 1.5f;
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, ViewPointOf(empty));
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, ViewPointOf(empty));
    EXPECT_EQ(Selected(), "");
}

// A right click that does not turn the view opens the entity edits for the entity under the
// pointer; with the view's focus their keys work there too.
TEST_F(SceneViewTest, ARightClickOnAnEntityOpensItsMenuAndTheEditKeysWorkInTheView)
{
    ShowAt({400, 300});
    *m_view->GetEditorCamera()->GetTransform() = Transform();
    const std::string sphere = AddSphere({0.0f, 0.0f, 3.0f});
    const auto menuTexts = [&]
    {
        QStringList texts;
        if (auto* menu = m_view->findChild<QMenu*>(QStringLiteral("sceneViewMenu")))
        {
            for (const QAction* action : menu->actions())
            {
                if (!action->isSeparator())
                {
                    texts << action->text() + (action->isEnabled() ? "" : " (off)");
                }
            }
            menu->close();
            delete menu;
        }
        return texts;
    };

    // A right drag turns the view and opens nothing.
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, ViewPoint(0.5, 0.5));
    SendMouse(QEvent::MouseMove, Qt::RightButton, ViewPoint(0.6, 0.5));
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, ViewPoint(0.6, 0.5));
    EXPECT_TRUE(menuTexts().isEmpty());
    *m_view->GetEditorCamera()->GetTransform() = Transform();

    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, ViewPoint(0.5, 0.5));
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, ViewPoint(0.5, 0.5));
    EXPECT_EQ(Selected(), sphere) << "the entity under the pointer is chosen";
    const QString paste = QApplication::clipboard()->mimeData()->hasFormat("application/x-zelvar-entities")
                              ? QStringLiteral("Paste")
                              : QStringLiteral("Paste (off)");
    EXPECT_EQ(menuTexts(), QStringList({"Frame Selected", "Duplicate", "Copy", "Cut", paste, "Delete"}));

    // On the background nothing is chosen and the edits are off.
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, ViewPoint(0.05, 0.05));
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, ViewPoint(0.05, 0.05));
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(menuTexts(), QStringList({"Frame Selected (off)", "Duplicate (off)", "Copy (off)", "Cut (off)",
                                        paste, "Delete (off)"}));

    m_engine->GetSelectionManager()->SetSelectedObject(sphere);
    ASSERT_TRUE(ActivateWindow(*m_host));
    m_view->setFocus();
    QTest::keySequence(m_view, QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(m_undoStack->undoText(), "Duplicate Sphere");
    EXPECT_EQ(m_engine->GetSceneManager()->GetCurrentScene()->entities.back()->name, "Sphere (1)");
}
