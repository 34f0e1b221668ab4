// The game window on the real renderer: it prepares the scene at its first resize, starts the
// behaviours, updates them with the time between frames and draws; renderer failures, closing it
// and opening another scene end the run. What a run started from the main window changed is one
// undoable step "Run".
#include "FrameShares.h"
#include "GameFixture.h"
#include "Sanitizers.h"
#include "WindowFocus.h"
#include "ZelvarEditorWindow.h"

#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>
#include <ZelvarEditor/EditorPreview.h>

#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Platform/Input.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <xcb/xcb.h>

using ZelvarEditor::GUI::QT::GameRenderModeHybrid;
using ZelvarEditor::GUI::QT::GameRenderModeRayTracing;
using ZelvarEditor::GUI::QT::GameWindow;

namespace
{
// Reads the process's resident memory from the kernel's status text; 0 means it could not be read.
long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
    {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmRSS:"))
        {
            // A line such as "VmRSS:   51200 kB" loses its 6-character label and the blanks around
            // it, and the first word, 51200, is the value.
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return 0;
}

// Starts each test with a traceable scene whose recorder sits in its behaviours. Holding the scene
// here keeps it alive even after a test loads another one.
class GameWindowTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        recorder = MakeTraceableScene();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // recorder unchecked.
        ASSERT_TRUE(recorder);
        scene = m_engine->GetSceneManager()->GetCurrentScene();
    }

    std::shared_ptr<RecordingBehaviour> recorder;
    std::shared_ptr<ZelvarEngine::Scene> scene;
};
}  // namespace

TEST_F(GameWindowTest, TheTitleNamesTheRenderModeAndAnyModeButHybridIsRayTraced)
{
    const struct
    {
        int mode;
        QString title;
    } cases[] = {
        {GameRenderModeHybrid, "Game - Hybrid"},
        {GameRenderModeRayTracing, "Game - Ray Tracing"},
        {0, "Game - Ray Tracing"},
        {7, "Game - Ray Tracing"},
    };
    for (const auto& testCase : cases)
    {
        // Never shown, so it gets no resize and prepares nothing; only what the constructor sets
        // up is looked at.
        GameWindow window(nullptr, scene, testCase.mode);
        EXPECT_EQ(window.windowTitle(), testCase.title) << testCase.mode;
        EXPECT_EQ(window.size(), QSize(1280, 720));
        EXPECT_EQ(window.GetGraphicContext(), nullptr) << "nothing is created before the first resize";
        EXPECT_TRUE(recorder->updates.empty());
    }
}

TEST_F(GameWindowTest, RayTracingModeStartsTheBehavioursOnceAndDrawsEveryTick)
{
    const auto window = Run(scene, GameRenderModeRayTracing);

    // Three updates prove that the timer keeps ticking and that it wasn't just the first frame
    // that was drawn.
    ASSERT_TRUE(WaitForUpdates(*recorder, 3));
    EXPECT_TRUE(window->IsRunning());
    EXPECT_EQ(recorder->starts, 1);
    const auto* surface = window->findChild<QWidget*>(QStringLiteral("contextWidget"));
    EXPECT_EQ(surface->size(), QSize(1280, 720)) << "the native window fills the game window";
    const QImage frame = ShownFrameOnceDrawn(*window);
    EXPECT_GT(ShareOfDrawnPixels(frame), 0.05) << "the sphere shows in front of the background";

    // After a second of frames the title shows how fast they come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() != "Game - Ray Tracing"; }, 30000));
    // Matches titles such as "Game - Ray Tracing (62 fps, 4.0 ms per frame)": whole frames, and
    // exactly one decimal for the milliseconds.
    const QRegularExpression reading(R"(^Game - Ray Tracing \((\d+) fps, (\d+\.\d) ms per frame\)$)");
    const QRegularExpressionMatch match = reading.match(window->windowTitle());
    ASSERT_TRUE(match.hasMatch()) << window->windowTitle().toStdString();
    // A frame slower than a second (a sanitized build on a loaded machine) reads 0 fps.
    EXPECT_GT(match.captured(2).toDouble(), 0.0);
    // A 16 ms tick allows 1000 / 16 = 62.5 frames a second; the rest up to 70 is room for timer
    // jitter.
    EXPECT_LE(match.captured(1).toInt(), 70) << "one frame per 16 ms tick at most";
}

// A square camera in a wide window: the sphere stays round, and the camera keeps its own lens.
TEST_F(GameWindowTest, TheSceneCameraFitsTheWindowWhileItDrawsAndKeepsItsOwnAspect)
{
    // The aspect of 1.0 is far from the window's 1280 / 720 = 1.78. Drawn with the camera's own
    // aspect, the sphere would come out about 1.78 times as wide as high.
    auto camera = std::make_shared<ZelvarEngine::PerspectiveCamera>(
        std::make_shared<ZelvarEngine::Transform>(), 0.1f, 100.0f, 1.0f, 60.0f);
    scene->camera = camera;
    auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
    // The fixture's sphere has only a ray-tracing component, so the hybrid mode gets a mesh
    // renderer with the same mesh.
    renderer->mesh = Sphere()->rayTracingComponent->mesh;
    renderer->material = ZelvarEditor::Core::CreatePreviewMaterial(*ZelvarEditor::Core::GetGPUApplication(),
                                                                   *m_engine->GetShaderRegistry());
    Sphere()->renderer = renderer;

    const auto window = Run(scene, GameRenderModeHybrid);
    ASSERT_TRUE(WaitForUpdates(*recorder, 3));
    const QImage frame = ShownFrameOnceDrawn(*window);

    // The corner pixel stands for the background, and the limit of 24 below is the one the pixel
    // shares use too.
    const QColor background = frame.pixelColor(0, 0);
    QRect drawn;
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            const QColor pixel = frame.pixelColor(x, y);
            if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
                    std::abs(pixel.blue() - background.blue()) >
                24)
            {
                // Uniting with a one-pixel rectangle grows the box just enough to hold this pixel.
                // The first one replaces the empty rectangle, so the result is the bounding box of
                // everything drawn.
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    // Comes before the ratio: it rules out a division by zero, and above 100 pixels an edge that
    // is off by one shifts the ratio by less than 0.01.
    ASSERT_GT(drawn.height(), 100) << "the sphere shows";
    EXPECT_NEAR(static_cast<double>(drawn.width()) / drawn.height(), 1.0, 0.08)
        << "the sphere spans " << drawn.width() << "x" << drawn.height() << " pixels";
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.0f) << "the scene's camera keeps the aspect it was saved with";
}

TEST_F(GameWindowTest, TheFirstUpdateGetsNoTimeAndLaterOnesTheTimeBetweenTicks)
{
    const auto window = Run(scene, GameRenderModeRayTracing);

    ASSERT_TRUE(WaitForUpdates(*recorder, 3));
    // There is no earlier frame to measure from, so time spent preparing the scene must not reach
    // the behaviours as a jump.
    EXPECT_EQ(recorder->updates[0], 0.0f);
    for (size_t index = 1; index < recorder->updates.size(); ++index)
    {
        // At least the timer's interval (less a millisecond of timer slack), and not minutes.
        EXPECT_GT(recorder->updates[index], 0.015f) << index;
        EXPECT_LT(recorder->updates[index], 30.0f) << index;
    }
}

TEST_F(GameWindowTest, ARotatorTurnsItsEntityBetweenFrames)
{
    auto rotator = std::make_shared<ZelvarEditor::Core::EntityRotator>();
    rotator->SetTransform(Sphere()->transform);
    rotator->SetSpeed(90.0f);
    scene->behaviours.push_back(rotator);
    const auto window = Run(scene, GameRenderModeRayTracing);

    // The first update hands out 0 seconds, so the angle is sampled after a second one, once time
    // has begun to pass.
    ASSERT_TRUE(WaitForUpdates(*recorder, 2));
    const float angleBefore = Sphere()->transform->GetRotationAngle();
    const size_t updatesBefore = recorder->updates.size();
    // Frames are drawn inside the event loop, so the wait returns between frames, when the
    // behaviours of the counted frame have all been updated.
    ASSERT_TRUE(WaitForUpdates(*recorder, updatesBefore + 1));

    EXPECT_NE(Sphere()->transform->GetRotationAngle(), angleBefore);
}

TEST_F(GameWindowTest, KeysAndTheMouseInTheGameWindowFlyTheSceneCamera)
{
    auto navigator = std::make_shared<ZelvarEditor::Core::BasicCameraNavigator>();
    navigator->SetCamera(scene->camera);
    scene->behaviours.push_back(navigator);
    // A reference to the live transform, which the navigator moves during the run. The start
    // position and direction below are copies and stay as they were.
    const auto& camera = *scene->camera->GetTransform();
    const ZelvarEngine::Vector3 start = camera.GetPosition();
    const ZelvarEngine::Vector3 forward = camera.Forward();
    const auto window = Run(scene, GameRenderModeRayTracing);
    ASSERT_TRUE(WaitForUpdates(*recorder, 1));
    auto* surface = window->findChild<QWidget*>(QStringLiteral("contextWidget"));

    // Hold the right button over the picture, drag right and hold W.
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(600, 300));
    QTest::mouseMove(surface, QPoint(660, 300));
    QTest::keyPress(window.data(), Qt::Key_W);
    // Key and button stay down over three more updates, as the navigator only acts when it is
    // updated.
    ASSERT_TRUE(WaitForUpdates(*recorder, recorder->updates.size() + 3));
    QTest::keyRelease(window.data(), Qt::Key_W);
    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(660, 300));

    // The dot product with the old forward direction is positive if the camera advanced along it,
    // even though the drag turned the camera meanwhile.
    const ZelvarEngine::Vector3 moved = camera.GetPosition() - start;
    EXPECT_GT(moved.x * forward.x + moved.y * forward.y + moved.z * forward.z, 0.0f) << "W flies forward";
    EXPECT_NE(camera.Forward().x, forward.x) << "dragging to the right turns the camera";

    // A key still held when the game window goes away is released.
    QTest::keyPress(window.data(), Qt::Key_W);
    // The key state belongs to the process and not to the window. A W left down here would still
    // count as held in whatever reads the input next.
    ASSERT_TRUE(ZelvarEngine::Platform::Input::IsKeyDown(ZelvarEngine::Platform::Key::W));
    window->close();
    EXPECT_FALSE(ZelvarEngine::Platform::Input::IsKeyDown(ZelvarEngine::Platform::Key::W));
}

TEST_F(GameWindowTest, TwoWindowsOnOneSceneStartAndUpdateTheSameBehaviours)
{
    const auto first = Run(scene, GameRenderModeRayTracing);
    const auto second = Run(scene, GameRenderModeRayTracing);

    ASSERT_TRUE(QTest::qWaitFor([&] { return first->IsRunning() && second->IsRunning(); }, 30000));
    // Each window starts the scene's behaviours for itself, so the shared recorder counts one
    // start per window.
    EXPECT_EQ(recorder->starts, 2);
    const size_t updatesBefore = recorder->updates.size();
    first->close();
    // With the first window closed, further updates can only come from the second.
    ASSERT_TRUE(WaitForUpdates(*recorder, updatesBefore + 2)) << "the second window keeps updating";
    EXPECT_TRUE(second->IsRunning());
}

// Both ways of closing have to stop the updates before control returns to the caller, while the
// window object itself goes a little later, in the event loop.
TEST_F(GameWindowTest, ClosingStopsTheUpdatesAtOnceAndFreesTheContext)
{
    const struct
    {
        const char* name;
        std::function<void(GameWindow&)> close;
    } cases[] = {
        {"closed", [](GameWindow& window) { window.close(); }},
        {"Escape pressed", [](GameWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    for (const auto& testCase : cases)
    {
        const auto window = Run(scene, GameRenderModeRayTracing);
        // The recorder is shared by the cases and keeps its old updates, so the wait asks for two
        // beyond those already there.
        ASSERT_TRUE(WaitForUpdates(*recorder, recorder->updates.size() + 2)) << testCase.name;
        // A weak pointer watches the context without keeping it alive; a shared one would make the
        // check after closing fail.
        const std::weak_ptr<ZelvarEngine::Rendering::GraphicContext> context = window->GetGraphicContext();
        ASSERT_FALSE(context.expired()) << testCase.name;

        testCase.close(*window);
        // Read with no events processed since the close, so a single late tick would show up in
        // the comparison below.
        const size_t updatesAtClose = recorder->updates.size();

        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000))
            << testCase.name << ": a closed game window is deleted";
        EXPECT_TRUE(context.expired()) << testCase.name << ": its context went with it";
        // Time for about six ticks of 16 ms, had the timer gone on.
        QTest::qWait(100);
        EXPECT_EQ(recorder->updates.size(), updatesAtClose) << testCase.name;
    }
}

TEST_F(GameWindowTest, OpeningAnotherSceneEndsTheGame)
{
    const auto window = Run(scene, GameRenderModeRayTracing);
    ASSERT_TRUE(WaitForUpdates(*recorder, 1));

    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(CreateSceneFile("Other")));
    const size_t updatesAtLoad = recorder->updates.size();

    // The run has to be over as soon as LoadScene returns. The window is still there to be asked,
    // because it is deleted only when events are processed next.
    EXPECT_FALSE(window->IsRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_EQ(recorder->updates.size(), updatesAtLoad);
}

TEST_F(GameWindowTest, AFailedPreparationIsLoggedShownInABoxAndClosesTheWindow)
{
    // The fully ray-traced context needs the scene's global ray-tracing library.
    scene->globalRayTracingMaterial.reset();
    // Taken before the run, so that the counts below cover only what this failure logs.
    const size_t logBefore = ZelvarEngine::Logger::GetCount();
    // Must exist before the window is shown: the error box opens during preparation and would
    // otherwise wait for a click that never comes.
    const MessageBoxAnswerer boxes;

    const auto window = Run(scene, GameRenderModeRayTracing);

    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 30000));
    EXPECT_EQ(boxes.title, "Rendering Error");
    EXPECT_EQ(boxes.text, "Fatal error while preparing the scene.");
    // Exactly one entry: a failed preparation must not be tried and logged again on later resizes
    // or ticks.
    EXPECT_EQ(LogEntriesWith(logBefore, "The game window could not prepare the scene").size(), 1u);
    EXPECT_EQ(LogEntriesWith(logBefore,
                             "GameWindow::initializeContext: Access violation during scene "
                             "preparation.")
                  .size(),
              1u);
    // The renderer's own reason reaches the editor's log too.
    EXPECT_EQ(LogEntriesWith(logBefore, "has no global ray-tracing material").size(), 1u);
    EXPECT_EQ(recorder->starts, 0);
    EXPECT_TRUE(recorder->updates.empty());
}

namespace
{
// The editor core without the renderer: no device to draw with.
class GameWithoutDeviceTest : public EditorCoreFixture
{
};
}  // namespace

// The recorder is added by hand here, since the traceable scene needs a device to compile its
// shaders. The window is expected to get as far as the error box, then close without starting a
// behaviour.
TEST_F(GameWithoutDeviceTest, WithoutAGraphicsDeviceTheGameShowsTheBoxAndCloses)
{
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    auto recorder = std::make_shared<RecordingBehaviour>();
    scene->behaviours.push_back(recorder);
    const size_t logBefore = ZelvarEngine::Logger::GetCount();
    const MessageBoxAnswerer boxes;

    // Nothing in the test deletes the window; it deletes itself after closing, which turns this
    // pointer null.
    const QPointer<GameWindow> window = new GameWindow(nullptr, scene, GameRenderModeRayTracing);
    window->show();

    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 30000));
    EXPECT_EQ(boxes.title, "Rendering Error");
    EXPECT_EQ(LogEntriesWith(logBefore, "No graphics device is available").size(), 1u);
    EXPECT_EQ(recorder->starts, 0);
    EXPECT_TRUE(recorder->updates.empty());
}

TEST_F(GameWindowTest, AFrameTheRendererCannotDrawEndsTheGameWithALoggedErrorAndNoBox)
{
    // Null when Qt runs on another platform than X11, where the native window can't be destroyed
    // this way.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
    {
        GTEST_SKIP() << "needs an X server to take the native window away";
    }
    const auto window = Run(scene, GameRenderModeRayTracing);
    ASSERT_TRUE(WaitForUpdates(*recorder, 2));
    const size_t logBefore = ZelvarEngine::Logger::GetCount();
    // Stays true once a box was seen, even if it is gone by the time of the check. Polling only
    // watches and doesn't answer, so a box would also hold up the window's end.
    bool boxShown = false;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout,
                     [&] { boxShown = boxShown || QApplication::activeModalWidget() != nullptr; });
    boxWatch.start(10);

    // The window the renderer presents to vanishes behind Qt's back: its surface is lost.
    const auto* surface = window->findChild<QWidget*>(QStringLiteral("contextWidget"));
    // The surface's winId is its X window id, so Qt's own connection can destroy it without the
    // widget noticing.
    xcb_destroy_window(x11->connection(), static_cast<xcb_window_t>(surface->winId()));
    // xcb buffers requests; without the flush the window could live on until something else is
    // sent.
    xcb_flush(x11->connection());

    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 30000));
    const size_t updatesAtClose = recorder->updates.size();
    EXPECT_EQ(LogEntriesWith(logBefore, "The game window could not draw the game").size(), 1u);
    EXPECT_EQ(LogEntriesWith(logBefore, "GameWindow::paintEvent: Access violation during rendering.").size(),
              1u);
    // A box in the middle of a running game is not wanted: a lost frame is reported in the log
    // only.
    EXPECT_FALSE(boxShown);
    QTest::qWait(100);
    EXPECT_EQ(recorder->updates.size(), updatesAtClose);
}

TEST_F(GameWindowTest, RunOpensOneMoreGameWindowInTheChosenModeOnEachClickOrCtrlP)
{
    // The titles checked below depend on this: with ray tracing enabled, Run opens its windows in
    // that mode.
    m_engine->GetSceneManager()->SetRayTracingSupportEnabled(true);
    ZelvarEditor::GUI::QT::ZelvarEditorWindow editor;
    auto* run = editor.findChild<QPushButton*>(QStringLiteral("runButton"));
    ASSERT_TRUE(run->isEnabled());
    editor.show();
    // Keyboard shortcuts only reach an active window, so showing the editor is not enough for
    // Ctrl+P.
    ASSERT_TRUE(ActivateWindow(editor));

    // A game window takes the focus once shown: the shortcut goes first.
    QTest::keyClick(&editor, Qt::Key_P, Qt::ControlModifier);
    run->click();

    // The game windows are children of the editor window, so they are found through it and go with
    // it when it is destroyed at the end of the test.
    const auto games = editor.findChildren<GameWindow*>();
    ASSERT_EQ(games.size(), 2);
    for (GameWindow* game : games)
    {
        EXPECT_EQ(game->windowTitle(), "Game - Ray Tracing");
        EXPECT_TRUE(game->isVisible());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->starts == 2; }, 30000));
}

namespace
{
// A run from the main window's Run button, with a rotator turning the sphere and a modifier
// raising a material value while "+" is held.
class UndoRunTest : public GameWindowTest
{
protected:
    // The behaviours end up in the order recorder, rotator, modifier. Tests below rely on it when
    // they pick the rotator by its position.
    void SetUp() override
    {
        GameWindowTest::SetUp();
        auto rotator = std::make_shared<ZelvarEditor::Core::EntityRotator>();
        rotator->SetTransform(Sphere()->transform);
        rotator->SetSpeed(90.0f);
        scene->behaviours.push_back(rotator);
        ZelvarEngine::Rendering::ProgramPropertyList properties;
        properties.uniforms = {{"glow", 0, 4}};
        // No entity uses this material, only the modifier holds it, so undoing a run has to reach
        // materials through the behaviours as well.
        glowing = std::make_shared<ZelvarEngine::Rendering::Material>(
            Sphere()->rayTracingComponent->material->program, properties);
        glowing->SetFloat("glow", 0.25f);
        auto modifier = std::make_shared<ZelvarEditor::Core::MaterialValueModifier>();
        modifier->SetMaterial(glowing);
        modifier->SetFieldName("glow");
        scene->behaviours.push_back(modifier);
        m_engine->GetSceneManager()->SetRayTracingSupportEnabled(true);
    }

    // Runs the scene from the editor for a few frames, holding "+" when `raise` is set.
    void RunAndClose(ZelvarEditor::GUI::QT::ZelvarEditorWindow& editor, bool raise)
    {
        // The assertions in here only leave this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop their test too.
        editor.findChild<QPushButton*>(QStringLiteral("runButton"))->click();
        auto* game = editor.findChild<GameWindow*>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(WaitForUpdates(*recorder, 2));
        if (raise)
        {
            // Not released here: closing the game window releases the keys still held in it.
            QTest::keyPress(game, Qt::Key_Plus);
        }
        // Counted from the updates so far, so it also holds when an earlier run already filled the
        // recorder. With "+" down, the modifier gets at least three updates to raise the value.
        ASSERT_TRUE(WaitForUpdates(*recorder, recorder->updates.size() + 3));
        game->close();
    }

    // Fails the test if the material has no such value, instead of quietly comparing the 0 it
    // starts from.
    float Glow() const
    {
        float value = 0.0f;
        EXPECT_TRUE(glowing->GetFloat("glow", value));
        return value;
    }

    std::shared_ptr<ZelvarEngine::Rendering::Material> glowing;
};
}  // namespace

TEST_F(UndoRunTest, UndoRunPutsBackTheTransformsAndValuesBeforeTheRunAndRedoThoseAtItsEnd)
{
    ZelvarEditor::GUI::QT::ZelvarEditorWindow editor;
    const float angleBefore = Sphere()->transform->GetRotationAngle();
    ASSERT_NO_FATAL_FAILURE(RunAndClose(editor, true));
    const float angleAtClose = Sphere()->transform->GetRotationAngle();
    const float glowAtClose = Glow();
    // Without a real change during the run, the undo checks below would pass even if undo did
    // nothing.
    ASSERT_NE(angleAtClose, angleBefore);
    ASSERT_GT(glowAtClose, 0.25f);

    auto* undo = editor.findChild<QAction*>(QStringLiteral("undoMenuItem"));
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Run"));
    // Emptied so that an entry found after the undo can only come from the undo itself.
    glowing->changedProperties.clear();  // as a frame that uploaded them leaves it
    undo->trigger();
    // Compared exactly, with no tolerance: undo puts the stored value back and doesn't turn the
    // sphere the other way.
    EXPECT_EQ(Sphere()->transform->GetRotationAngle(), angleBefore);
    EXPECT_EQ(Glow(), 0.25f);
    // Changed properties are tracked by their address in the material's own map, hence the
    // pointer.
    EXPECT_TRUE(glowing->changedProperties.contains(&glowing->properties.at("glow")))
        << "the renderer uploads the value put back";

    editor.findChild<QAction*>(QStringLiteral("redoMenuItem"))->trigger();
    // Redo restores the state kept at the end of the run; it doesn't run the game again, which
    // would end at another angle.
    EXPECT_EQ(Sphere()->transform->GetRotationAngle(), angleAtClose);
    EXPECT_EQ(Glow(), glowAtClose);
}

namespace
{
// Changes, every frame, what a run may change besides entities and materials: it moves the
// camera and widens its lens, dims the first light and tints the background; `alsoChange` runs
// too, for what no run state holds.
class SceneChangingBehaviour : public ZelvarEngine::Behaviour
{
public:
    // Keeps only a reference to the scene, so the scene has to outlive the behaviour. `alsoChange`
    // must hold something callable, as it is called on every update.
    SceneChangingBehaviour(ZelvarEngine::Scene& scene, std::function<void()> alsoChange)
        : m_scene(scene), m_alsoChange(std::move(alsoChange))
    {
    }

    void Update(float /*seconds*/) override
    {
        const auto& camera = m_scene.camera->GetTransform();
        camera->SetPosition(camera->GetPosition() + ZelvarEngine::Vector3{0.0f, 0.0f, -0.5f});
        // Casting to a reference throws if the scene's camera isn't a perspective one, rather than
        // skipping the change.
        auto& lens = dynamic_cast<ZelvarEngine::PerspectiveCamera&>(*m_scene.camera);
        lens.SetFovAngle(lens.GetFovAngle() + 1.0f);
        // Halves the light each frame: from 1.0 to 0.5, then 0.25. at() throws when the scene has
        // no directional light, so the test adds one first.
        m_scene.directionalLights.at(0).intensity *= 0.5f;
        m_scene.color.r = 0.5f;
        m_alsoChange();
    }

private:
    ZelvarEngine::Scene& m_scene;
    std::function<void()> m_alsoChange;
};
}  // namespace

TEST_F(UndoRunTest, UndoRunPutsBackTheCameraLightsAndBackgroundAndOnlyARestoredSceneIsClean)
{
    const struct
    {
        const char* name;
        bool changesASavedBehaviourValue;
        bool cleanAfterUndo;
    } cases[] = {
        {"everything the run changed is put back", false, true},
        {"a behaviour's saved speed changed, which the run state does not hold", true, false},
    };
    // Both cases run on the same scene, so each pass sets the speed and the lights anew and takes
    // its changing behaviour out again at the end.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Index 0 is the recorder; the rotator was added right after it.
        auto rotator = std::dynamic_pointer_cast<ZelvarEditor::Core::EntityRotator>(scene->behaviours.at(1));
        ASSERT_NE(rotator, nullptr);
        rotator->SetSpeed(90.0f);
        // One light with default values, whose intensity of 1.0 is what the undo has to bring
        // back.
        scene->directionalLights.assign(1, {});
        auto changer =
            std::make_shared<SceneChangingBehaviour>(*scene,
                                                     [rotator, change = c.changesASavedBehaviourValue]
                                                     {
                                                         // The flag was copied into the lambda, and the
                                                         // rotator is held by shared pointer, so both stay
                                                         // valid for as long as the behaviour does.
                                                         if (change)
                                                         {
                                                             rotator->SetSpeed(rotator->GetSpeed() + 1.0f);
                                                         }
                                                     });
        scene->behaviours.push_back(changer);
        const auto scenes = m_engine->GetSceneManager();
        // Saved once everything is in place, the changing behaviour included. From here on,
        // unsaved changes can only stem from the run.
        ASSERT_TRUE(scenes->SaveCurrentScene());
        // Copies the whole transform; a reference would follow the run and compare the camera with
        // itself.
        const auto camera = *scene->camera->GetTransform();
        const float fov = dynamic_cast<ZelvarEngine::PerspectiveCamera&>(*scene->camera).GetFovAngle();
        const ZelvarEngine::Color background = scene->color;
        {
            // The inner scope ends the editor window, and its game windows with it, before the
            // next case begins.
            ZelvarEditor::GUI::QT::ZelvarEditorWindow editor;
            ASSERT_NO_FATAL_FAILURE(RunAndClose(editor, false));
            // Makes sure the run did move the camera and mark the scene as changed, so that the
            // undo has something to put back.
            ASSERT_NE(scene->camera->GetTransform()->GetPosition(), camera.GetPosition());
            ASSERT_TRUE(scenes->HasUnsavedChanges());

            editor.findChild<QAction*>(QStringLiteral("undoMenuItem"))->trigger();

            EXPECT_EQ(scene->camera->GetTransform()->GetPosition(), camera.GetPosition());
            EXPECT_EQ(dynamic_cast<ZelvarEngine::PerspectiveCamera&>(*scene->camera).GetFovAngle(), fov);
            EXPECT_EQ(scene->directionalLights.at(0).intensity, 1.0f);
            EXPECT_EQ(scene->color, background);
            // In the second case the speed rose by 1 with each update and undo leaves it there, so
            // the scene still differs from its file and must not be reported as saved.
            EXPECT_EQ(!scenes->HasUnsavedChanges(), c.cleanAfterUndo);
        }
        // Left in, it would go on changing the scene in the next case next to that case's own.
        std::erase(scene->behaviours, changer);
    }
}

TEST_F(UndoRunTest, ARunThatChangesNothingLeavesNoStep)
{
    // Counted from the end of recorder, rotator, modifier. The modifier may stay, because without
    // "+" held it leaves the value as it is.
    scene->behaviours.erase(scene->behaviours.end() - 2);  // the rotator
    ZelvarEditor::GUI::QT::ZelvarEditorWindow editor;
    ASSERT_NO_FATAL_FAILURE(RunAndClose(editor, false));
    // A disabled Undo shows that no step was added, as the editor window is new and nothing else
    // was done in it.
    EXPECT_FALSE(editor.findChild<QAction*>(QStringLiteral("undoMenuItem"))->isEnabled());
}

TEST_F(GameWindowTest, RunningAndClosingManyTimesLeavesNoGrowthInMemory)
{
    if (kUnderAddressSanitizer)
    {
        GTEST_SKIP() << "the address sanitizer keeps freed memory resident";
    }
    // A failed assertion only leaves the lambda, but it still marks the test as failed.
    const auto runOnce = [&]
    {
        const auto window = Run(scene, GameRenderModeRayTracing);
        ASSERT_TRUE(WaitForUpdates(*recorder, recorder->updates.size() + 2));
        window->close();
        // Waits for the window to be deleted, so that each run's context is gone before memory is
        // measured or the next run begins.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    };
    // The first runs fill the renderer's and the allocator's caches.
    for (int run = 0; run < 3; ++run)
    {
        runOnce();
    }
    // Taken after the warm-up runs, so caches that fill once don't count as growth.
    const long before = ResidentKilobytes();

    // Twenty runs that each kept their frames would add about 500 MB. Even one run's 25 MB is over
    // the limit of 10,000 kB, which leaves room for ordinary noise.
    for (int run = 0; run < 20; ++run)
    {
        runOnce();
    }

    // One run's frames alone (swapchain and trace output at 1280x720) take about 25 MB.
    EXPECT_LT(ResidentKilobytes() - before, 10'000L);
}

namespace
{
// A scene made for both modes: the sample's, with its rotator and mover.
class SampleGameTest : public GameFixture
{
protected:
    // Opens the project from the sample's template, so its own scene file can be loaded in the
    // test.
    SampleGameTest() : GameFixture(SampleProjectTemplate()) {}
};
}  // namespace

TEST_F(SampleGameTest, HybridModeStartsTicksAndDrawsTheSampleScene)
{
    ZelvarEngine::Platform::WindowProperties probeSize;
    probeSize.width = 64;
    probeSize.height = 64;
    // A trial context on a small window of its own, dropped again right after the check. Where
    // there is no hybrid context, the test is skipped rather than failed.
    if (!ZelvarEditor::Core::GetGPUApplication()->CreateHybridContext(
            std::make_shared<ZelvarEngine::Platform::GraphicWindow>(probeSize)))
    {
        GTEST_SKIP() << "the renderer gives no hybrid context yet (CreateHybridContext returns none)";
    }
    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene("Assets/Scenes/Main.zscene"));
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    auto recorder = std::make_shared<RecordingBehaviour>();
    // Added after loading, since LoadScene makes another scene the current one.
    scene->behaviours.push_back(recorder);

    const auto window = Run(scene, GameRenderModeHybrid);

    ASSERT_TRUE(WaitForUpdates(*recorder, 3));
    // "Game - Hybrid" is 13 characters long; a frame-rate reading may already follow it.
    EXPECT_EQ(window->windowTitle().left(13), "Game - Hybrid");
    EXPECT_EQ(recorder->starts, 1);
    EXPECT_GT(ShareOfDrawnPixels(ShownFrameOnceDrawn(*window)), 0.05);
}
