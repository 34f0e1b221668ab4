// Nothing is cut off in the inspector or the mesh viewer at the window sizes users work at: every
// kind of selection on the sample project, at the smallest supported screen and a larger one.
#include "ClippedParts.h"
#include "EditorCoreFixture.h"
#include "EditorDockWidget.h"
#include "ModalWindows.h"
#include "ZelvarEditorWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/SelectionManager.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace
{
using ZelvarEditor::GUI::QT::EditorDockWidget;
using ZelvarEditor::GUI::QT::ZelvarEditorWindow;

class LayoutTest : public EditorCoreFixture, public ::testing::WithParamInterface<QSize>
{
protected:
    LayoutTest() : EditorCoreFixture(true, SampleProjectTemplate()) {}

    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        ASSERT_NE(ZelvarEditor::Core::GetGPUApplication(), nullptr) << "the renderer did not start";
        ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene("Assets/Scenes/Main.zscene"));
        m_window = std::make_unique<ZelvarEditorWindow>();
        m_window->resize(GetParam());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::qWait(100);
        ASSERT_EQ(m_window->size(), GetParam());
    }

    void TearDown() override
    {
        m_window.reset();
        EditorCoreFixture::TearDown();
    }

    // Everything a user can choose for the inspector: the scene's settings, each entity and an
    // asset of each kind.
    std::vector<std::string> Selections()
    {
        using namespace ZelvarEditor::Core::Selection;
        std::vector<std::string> selections;
        for (const auto setting : kSceneSettings)
        {
            selections.emplace_back(setting);
        }
        for (const auto& entry : m_engine->GetSceneManager()->GetEntityList())
        {
            selections.push_back(std::string(kEntityPrefix) +
                                 ZelvarEditor::Core::GuidGenerator::GUIDToString(entry.uuid));
        }
        for (const char* asset :
             {"Assets/Models/Crystal.gltf", "Assets/Models/Sphere.obj", "Assets/Materials/Red.zmat",
              "Assets/Materials/RayRed.zmat", "Assets/Materials/Spline.zmat", "Assets/Shaders/lit.hlsl",
              "Assets/Shaders/rt_scene.lib.glsl", "Assets/Textures/Bricks.png", "Assets/Scenes/Main.zscene"})
        {
            selections.emplace_back((ProjectPath() / asset).string());
        }
        return selections;
    }

    QWidget& Inspector() { return *m_window->findChild<EditorDockWidget*>(QStringLiteral("Inspecter")); }

    void Choose(const std::string& selection)
    {
        m_engine->GetSelectionManager()->SetSelectedObject(selection);
        // Inspectors are built, then laid out once the event loop comes round.
        QTest::qWait(150);
    }

    std::unique_ptr<ZelvarEditorWindow> m_window;
};

TEST_P(LayoutTest, TheInspectorShowsEverySelectionWhole)
{
    for (const std::string& selection : Selections())
    {
        Choose(selection);
        const QStringList clipped = ClippedParts(Inspector());
        EXPECT_TRUE(clipped.isEmpty()) << selection << ":\n" << clipped.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(LayoutTest, ThePanelsShowTheirControlsWhole)
{
    const QStringList clipped = ClippedParts(*m_window);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

TEST_P(LayoutTest, TheMeshViewerShowsItsFieldsWhole)
{
    Choose((ProjectPath() / "Assets/Models/Crystal.gltf").string());
    auto* view = Inspector().findChild<QPushButton*>(QStringLiteral("viewButton"));
    ASSERT_NE(view, nullptr);
    // The viewer is modal: it is measured and closed from inside its own event loop.
    QStringList clipped(QStringLiteral("the viewer did not open"));
    WhenModal<QDialog>(
        [&](QDialog* viewer)
        {
            QTest::qWait(150);
            clipped = ClippedParts(*viewer);
            viewer->close();
        });
    view->click();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

// Opened by a click, as a user opens it, the viewer is on the screen: the screen shows its mesh
// information as Qt paints it.
TEST_P(LayoutTest, TheMeshViewerOpenedByAClickIsOnTheScreen)
{
    Choose((ProjectPath() / "Assets/Models/Crystal.gltf").string());
    auto* view = Inspector().findChild<QPushButton*>(QStringLiteral("viewButton"));
    ASSERT_NE(view, nullptr);
    QImage onScreen;
    QImage drawn;
    WhenModal<QDialog>(
        [&](QDialog* viewer)
        {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
            QTest::qWait(150);
            const auto* info = viewer->findChild<QWidget*>(QStringLiteral("infoPanel"));
            if (info != nullptr)
            {
                const QRect area(info->mapTo(viewer, QPoint()), info->size());
                // Window 0 is the whole screen: what a user sees, whichever window is on top.
                onScreen = viewer->screen()
                               ->grabWindow(0, viewer->x() + area.x(), viewer->y() + area.y(), area.width(),
                                            area.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
                // What the viewer paints there, rendered by Qt alone.
                drawn = viewer->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            }
            viewer->close();
        });
    QTest::mouseClick(view, Qt::LeftButton);
    ASSERT_FALSE(drawn.isNull()) << "the viewer did not open or has no mesh information";
    QImage blank(drawn.size(), drawn.format());
    blank.fill(drawn.pixel(0, 0));
    EXPECT_NE(drawn, blank) << "the panel holds its texts";
    ASSERT_EQ(onScreen.size(), drawn.size());
    qsizetype same = 0;
    for (int y = 0; y < drawn.height(); ++y)
    {
        for (int x = 0; x < drawn.width(); ++x)
        {
            same += onScreen.pixel(x, y) == drawn.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GE(same * 100, drawn.width() * drawn.height() * 98)
        << "the screen does not show the viewer as it draws itself";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutTest, ::testing::Values(QSize(1280, 720), QSize(1600, 1000)),
                         [](const auto& size) {
                             return std::to_string(size.param.width()) + "x" +
                                    std::to_string(size.param.height());
                         });
}  // namespace
