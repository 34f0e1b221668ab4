// The scene view on the real renderer: it draws the sample scene after its first resize and
// re-prepares on scene loads without changing the scenes' own camera and material; a click on a
// sphere's pixels selects that sphere.
#include "EditorCoreFixture.h"
#include "FrameShares.h"
#include "SceneEditorWindow.h"
#include "SceneUndoStack.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/SceneObjectMarkers.h>
#include <ZelvarEditor/SceneViewOverlay.h>
#include <ZelvarEditor/SelectionManager.h>

#include <ZelvarEngine/Rendering/GraphicContext.h>

#include <QImage>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using ZelvarEditor::GUI::QT::SceneEditorWindow;
using ZelvarEditor::GUI::QT::SceneUndoStack;

namespace
{
const char* const kSampleScene = "Assets/Scenes/Main.zscene";

class SceneViewRenderTest : public EditorCoreFixture
{
protected:
    SceneViewRenderTest() : EditorCoreFixture(true, SampleProjectTemplate()) {}

    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        ASSERT_NE(ZelvarEditor::Core::GetGPUApplication(), nullptr) << "the renderer did not start";
        ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(kSampleScene));
        m_undoStack = std::make_unique<SceneUndoStack>();
        m_view = std::make_unique<SceneEditorWindow>(*m_undoStack);
    }

    void TearDown() override
    {
        m_view.reset();
        m_undoStack.reset();
        EditorCoreFixture::TearDown();
    }

    // The frame the view shows: read back from the renderer for an offscreen surface, from the
    // screen for a native window.
    QImage ShownFrame()
    {
        const auto context = m_view->GetGraphicContext();
        EXPECT_NE(context, nullptr);
        if (!context)
        {
            return {};
        }
        ZelvarEngine::Rendering::FramePixels frame;
        if (context->ReadLastFrame(frame))
        {
            return QImage(frame.rgba.data(), int(frame.width), int(frame.height), QImage::Format_RGBA8888)
                .copy();
        }
        auto* surface = m_view->findChild<QWidget*>(QStringLiteral("contextWidget"));
        return surface->screen()->grabWindow(surface->winId()).toImage();
    }

    // The shown frame once it satisfies `accept` (a native window's frame reaches the screen
    // through the X server a moment after it was presented), or the last one after a timeout.
    QImage FrameOnceItShows(const std::function<bool(const QImage&)>& accept)
    {
        QImage frame;
        // The caller's assertion on the returned frame reports a timeout; a loaded machine
        // (lavapipe draws on the CPU) may take seconds for the first frames.
        static_cast<void>(QTest::qWaitFor(
            [&]
            {
                frame = ShownFrame();
                return accept(frame);
            },
            15000));
        return frame;
    }

    void ShowView()
    {
        m_view->resize(320, 240);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }

    std::unique_ptr<SceneUndoStack> m_undoStack;
    std::unique_ptr<SceneEditorWindow> m_view;
};

// Share of the pixels that are neither one of `colors` nor a mix of the background (the frame's
// top-left pixel) with one of them (a line fading out over it).
double ShareOfOtherPixels(const QImage& frame, const std::vector<QColor>& colors)
{
    const QColor background = frame.pixelColor(0, 0);
    const auto explained = [&](const QColor& pixel)
    {
        for (const QColor& color : colors)
        {
            // The share of `color` that would give the pixel's red, then all three checked.
            const double span = color.redF() - background.redF();
            const double share =
                std::abs(span) > 0.05 ? std::clamp((pixel.redF() - background.redF()) / span, 0.0, 1.0) : 1.0;
            const auto mixed = [&](double from, double to) { return from + share * (to - from); };
            if (std::abs(pixel.redF() - mixed(background.redF(), color.redF())) < 0.04 &&
                std::abs(pixel.greenF() - mixed(background.greenF(), color.greenF())) < 0.04 &&
                std::abs(pixel.blueF() - mixed(background.blueF(), color.blueF())) < 0.04)
            {
                return true;
            }
        }
        return false;
    };
    size_t other = 0;
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            other += explained(frame.pixelColor(x, y)) ? 0 : 1;
        }
    }
    return static_cast<double>(other) / (static_cast<double>(frame.width()) * frame.height());
}
}  // namespace

TEST_F(SceneViewRenderTest, DrawsTheSampleSceneAfterItsFirstResize)
{
    EXPECT_EQ(m_view->GetGraphicContext(), nullptr) << "nothing is created before the first resize";
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    const auto ownCamera = scene->camera;
    const auto ownMaterial = scene->globalRayTracingMaterial;

    ShowView();
    const QImage frame =
        FrameOnceItShows([](const QImage& shown) { return ShareOfDrawnPixels(shown) > 0.2; });
    EXPECT_GE(frame.width(), 300);
    EXPECT_GE(frame.height(), 200) << "the drawing fills the panel below the tool bar";
    EXPECT_GT(ShareOfDrawnPixels(frame), 0.2) << "the sample's ground and spheres fill much of the view";

    // Preparing lent the scene the editor camera and the preview material only for the moment.
    EXPECT_EQ(scene->camera, ownCamera);
    EXPECT_EQ(scene->globalRayTracingMaterial, ownMaterial);
}

TEST_F(SceneViewRenderTest, TheEditorCameraChoosesWhatIsDrawn)
{
    ShowView();
    const QImage fromStart =
        FrameOnceItShows([](const QImage& shown) { return ShareOfDrawnPixels(shown) > 0.2; });

    // Put the editor camera where the scene's own camera stands: the view follows it.
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    *m_view->GetEditorCamera()->GetTransform() = *scene->camera->GetTransform();
    m_view->repaint();
    // The window may show a frame still being presented while the new one arrives: wait for
    // one that is both different and whole.
    const QImage fromSceneCamera = FrameOnceItShows(
        [&](const QImage& frame)
        { return ShareOfChangedPixels(fromStart, frame) > 0.1 && ShareOfDrawnPixels(frame) > 0.2; });
    EXPECT_GT(ShareOfChangedPixels(fromStart, fromSceneCamera), 0.1);
    EXPECT_GT(ShareOfDrawnPixels(fromSceneCamera), 0.2);
}

TEST_F(SceneViewRenderTest, LoadingAnotherSceneDrawsThatScene)
{
    ShowView();
    const auto context = m_view->GetGraphicContext();
    ASSERT_GT(ShareOfDrawnPixels(
                  FrameOnceItShows([](const QImage& shown) { return ShareOfDrawnPixels(shown) > 0.2; })),
              0.2);

    // The default scene has no entities: after the load the view shows only its background, with
    // the ground grid (fading out with distance), the axis indicator and the scene camera's and
    // lights' markers over it.
    const auto sceneManager = m_engine->GetSceneManager();
    ASSERT_TRUE(sceneManager->LoadScene(std::string()));
    const auto scene = sceneManager->GetCurrentScene();
    const auto ownCamera = scene->camera;
    const auto ownMaterial = scene->globalRayTracingMaterial;
    m_view->repaint();

    EXPECT_EQ(m_view->GetGraphicContext(), context) << "the context is prepared again, not replaced";
    std::vector<QColor> overlayColors;
    auto overlay = ZelvarEditor::Core::SceneViewOverlay(*m_view->GetEditorCamera());
    ZelvarEditor::Core::AddSceneObjectLines(overlay, *scene, *m_view->GetEditorCamera(), false, true);
    for (const auto* lines : {&overlay.depthTested, &overlay.onTop})
    {
        for (const auto& line : *lines)
        {
            overlayColors.push_back(QColor::fromRgbF(line.color.r, line.color.g, line.color.b));
        }
    }
    const QImage empty = FrameOnceItShows([&](const QImage& shown)
                                          { return ShareOfOtherPixels(shown, overlayColors) < 0.001; });
    EXPECT_LT(ShareOfOtherPixels(empty, overlayColors), 0.001);
    EXPECT_GT(ShareOfDrawnPixels(empty), 0.0) << "the grid and the axis indicator show";
    EXPECT_EQ(scene->camera, ownCamera);
    EXPECT_EQ(scene->globalRayTracingMaterial, ownMaterial);
}

TEST_F(SceneViewRenderTest, AClickOnASpheresPixelsSelectsItAndTheBackgroundClears)
{
    ShowView();
    const QImage frame =
        FrameOnceItShows([](const QImage& shown) { return ShareOfDrawnPixels(shown) > 0.2; });
    const auto* surface = m_view->findChild<QWidget*>(QStringLiteral("contextWidget"));
    const auto camera = m_view->GetEditorCamera();
    const ZelvarEngine::Matrix4 worldToClip = camera->GetProjectionMatrix() * camera->ViewMatrix();
    const auto selection = m_engine->GetSelectionManager();

    int clicked = 0;
    for (const auto& [uuid, entity] : m_engine->GetSceneManager()->GetEntityList())
    {
        const ZelvarEngine::Vector3 centre = worldToClip.TransformPoint(entity->transform->GetPosition());
        const QPoint point(int((centre.x + 1.0f) / 2.0f * float(surface->width())),
                           int((1.0f - centre.y) / 2.0f * float(surface->height())));
        if (entity->name.find("Sphere") == std::string::npos || !surface->rect().contains(point))
        {
            continue;
        }
        const QPoint pixel(point.x() * frame.width() / surface->width(),
                           point.y() * frame.height() / surface->height());
        EXPECT_NE(frame.pixelColor(pixel), frame.pixelColor(0, 0)) << entity->name << " is drawn there";
        selection->SetSelectedObject(std::string());
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, surface->mapTo(m_view.get(), point));
        EXPECT_EQ(selection->GetSelectedObject(), std::string(ZelvarEditor::Core::Selection::kEntityPrefix) +
                                                      ZelvarEditor::Core::GuidGenerator::GUIDToString(uuid))
            << entity->name;
        ++clicked;
    }
    EXPECT_GT(clicked, 0) << "a sphere of the sample lies in the view";

    // The top-left corner shows the background.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, surface->mapTo(m_view.get(), QPoint(2, 2)));
    EXPECT_EQ(selection->GetSelectedObject(), "");
}

namespace
{
// Share of the pixels whose red clearly outweighs their blue and green: the sample's red sphere in
// its own material, which the grey preview shading never shows.
double ShareOfRedPixels(const QImage& frame)
{
    size_t red = 0;
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            const QColor pixel = frame.pixelColor(x, y);
            red += pixel.red() > pixel.green() + 50 && pixel.red() > pixel.blue() + 50 ? 1 : 0;
        }
    }
    return static_cast<double>(red) / (static_cast<double>(frame.width()) * frame.height());
}
}  // namespace

// Shaded draws the scene's own materials through a new context; Preview goes back to the grey
// preview; the scenes' own cameras and materials stay theirs.
TEST_F(SceneViewRenderTest, TheShadedModeDrawsTheScenesOwnMaterialsAndPreviewTheGreyShading)
{
    ShowView();
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    const auto ownCamera = scene->camera;
    const auto previewContext = m_view->GetGraphicContext();
    const QImage preview =
        FrameOnceItShows([](const QImage& shown) { return ShareOfDrawnPixels(shown) > 0.2; });
    EXPECT_LT(ShareOfRedPixels(preview), 0.001);

    m_view->findChild<QToolButton*>(QStringLiteral("shadedToolButton"))->click();
    EXPECT_EQ(m_view->GetViewMode(), SceneEditorWindow::ViewMode::Shaded);
    ASSERT_NE(m_view->GetGraphicContext(), nullptr);
    EXPECT_NE(m_view->GetGraphicContext(), previewContext) << "a context of the shaded kind";
    m_view->repaint();
    const QImage shaded =
        FrameOnceItShows([](const QImage& shown) { return ShareOfRedPixels(shown) > 0.02; });
    EXPECT_GT(ShareOfRedPixels(shaded), 0.02) << "the red sphere in its own material";
    EXPECT_EQ(scene->camera, ownCamera);

    m_view->findChild<QToolButton*>(QStringLiteral("previewToolButton"))->click();
    m_view->repaint();
    const QImage back = FrameOnceItShows([](const QImage& shown) { return ShareOfRedPixels(shown) < 0.001; });
    EXPECT_LT(ShareOfRedPixels(back), 0.001);
}

// The shaded view shows what the hybrid renderer draws through the same camera (the sample's
// textured ground and lit spheres), apart from the overlay lines over it.
TEST_F(SceneViewRenderTest, TheShadedViewMatchesTheHybridRendererOutsideTheOverlay)
{
    ShowView();
    m_view->findChild<QToolButton*>(QStringLiteral("shadedToolButton"))->click();
    const auto* surface = m_view->findChild<QWidget*>(QStringLiteral("contextWidget"));
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();

    ZelvarEngine::Platform::WindowProperties size;
    size.width = static_cast<uint16_t>(surface->width());
    size.height = static_cast<uint16_t>(surface->height());
    const auto hybrid = ZelvarEditor::Core::GetGPUApplication()->CreateHybridContext(
        std::make_shared<ZelvarEngine::Platform::GraphicWindow>(size));
    ASSERT_NE(hybrid, nullptr);
    ASSERT_TRUE(ZelvarEditor::Core::PrepareSceneWithPreview(
        *hybrid, scene, {m_view->GetEditorCamera(), scene->globalRayTracingMaterial}));
    ASSERT_EQ(hybrid->Render(), 0);
    ZelvarEngine::Rendering::FramePixels pixels;
    ASSERT_TRUE(hybrid->ReadLastFrame(pixels));
    const QImage expected =
        QImage(pixels.rgba.data(), int(pixels.width), int(pixels.height), QImage::Format_RGBA8888).copy();

    m_view->repaint();
    const QImage shaded =
        FrameOnceItShows([&](const QImage& shown) { return ShareOfChangedPixels(shown, expected) < 0.06; });
    EXPECT_LT(ShareOfChangedPixels(shaded, expected), 0.06) << "only the overlay lines differ";
    EXPECT_GT(ShareOfDrawnPixels(expected), 0.3) << "the sample fills the view";
}
