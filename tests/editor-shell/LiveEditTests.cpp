// Live editing on the sample project with the real renderer and the validation layer on: a
// material value edited in the inspector shows in the scene view and in a running game window.
#include "ChildLookup.h"
#include "FrameShares.h"
#include "GameFixture.h"
#include "MaterialInspectors.h"
#include "RenderSurfaceWidget.h"
#include "SceneEditorWindow.h"
#include "SceneUndoStack.h"

#include <QFloatField.h>

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>

using ZelvarEditor::GUI::QT::AssetInspectorRequest;
using ZelvarEditor::GUI::QT::AssetInspectorTable;
using ZelvarEditor::GUI::QT::GameWindow;
using ZelvarEditor::GUI::QT::RenderSurfaceWidget;
using ZelvarEditor::GUI::QT::SceneEditorWindow;
using ZelvarEditor::GUI::QT::SceneUndoStack;

namespace
{
class LiveEditTest : public GameFixture
{
protected:
    LiveEditTest() : GameFixture((QCoreApplication::applicationDirPath() + "/SampleProject").toStdString()) {}
};

// The frame `surface` shows once it differs clearly from `before` in a share of its pixels.
QImage FrameChangedFrom(const QWidget& surface, const QImage& before)
{
    return ShownFrameOnce(surface,
                          [&](const QImage& frame) { return ShareOfChangedPixels(before, frame) > 0.02; });
}

TEST_F(LiveEditTest, AMaterialValueEditedInTheInspectorShowsInTheSceneViewAndTheGameWindow)
{
    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene("Assets/Scenes/Main.zscene"));
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    SceneUndoStack undoStack;
    SceneEditorWindow view(undoStack);
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto game = Run(scene, ZelvarEditor::GUI::QT::GameRenderModeHybrid);
    ASSERT_FALSE(game.isNull());
    const QWidget& viewSurface = *view.findChild<RenderSurfaceWidget*>();
    const QWidget& gameSurface = *game->findChild<RenderSurfaceWidget*>();
    const QImage viewBefore =
        ShownFrameOnce(viewSurface, [](const QImage& frame) { return ShareOfDrawnPixels(frame) > 0.05; });
    const QImage gameBefore = ShownFrameOnceDrawn(*game);
    ASSERT_GT(ShareOfDrawnPixels(viewBefore), 0.05);
    ASSERT_GT(ShareOfDrawnPixels(gameBefore), 0.05);

    // The ground's material stops reflecting light: the floor turns dark in both views.
    ZelvarEngine::SerializationStream metadata;
    const std::filesystem::path ground = ProjectPath() / "Assets" / "Materials" / "Ground.zmat";
    ASSERT_TRUE(metadata.LoadFromFile(ground.string() + ".json"));
    AssetInspectorTable table;
    ZelvarEditor::GUI::QT::AddMaterialInspectors(table);
    AssetInspectorRequest request;
    request.path = ground;
    request.metadata = &metadata;
    const std::unique_ptr<QWidget> inspector(table.at(".zmat")(request));
    for (QFloatField* field : Child<QWidget>(*inspector, "dataFields")->findChildren<QFloatField*>())
    {
        emit field->ValueChanged(0.0f);
    }

    EXPECT_GT(ShareOfChangedPixels(viewBefore, FrameChangedFrom(viewSurface, viewBefore)), 0.02)
        << "the scene view shows the edit";
    EXPECT_GT(ShareOfChangedPixels(gameBefore, FrameChangedFrom(gameSurface, gameBefore)), 0.02)
        << "the game window shows the edit";
}
}  // namespace
