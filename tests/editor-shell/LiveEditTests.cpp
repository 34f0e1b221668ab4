// Live editing on the sample project with the real renderer and the validation layer on: a
// material value edited in the inspector shows in its preview and in a running game window (the
// scene view draws every entity with the preview material), and a model re-imported after an edit
// on disk shows in the scene view without anything else asking for a frame.
#include "ChildLookup.h"
#include "FrameShares.h"
#include "GameFixture.h"
#include "MaterialInspecterWidget.h"
#include "MaterialInspectors.h"
#include "MaterialPreview.h"
#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"
#include "SceneEditorWindow.h"
#include "SceneUndoStack.h"

#include <QFloatField.h>

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>

using ZelvarEditor::GUI::QT::AssetInspectorRequest;
using ZelvarEditor::GUI::QT::AssetInspectorTable;
using ZelvarEditor::GUI::QT::MaterialInspecterWidget;
using ZelvarEditor::GUI::QT::RenderSurfaceWidget;
using ZelvarEditor::GUI::QT::SceneEditorWindow;
using ZelvarEditor::GUI::QT::SceneUndoStack;

namespace
{
class LiveEditTest : public GameFixture
{
protected:
    LiveEditTest() : GameFixture(SampleProjectTemplate()) {}
};

// The frame `surface` shows once it differs clearly from `before` in a share of its pixels.
QImage FrameChangedFrom(const QWidget& surface, const QImage& before)
{
    return ShownFrameOnce(surface,
                          [&](const QImage& frame) { return ShareOfChangedPixels(before, frame) > 0.02; });
}

TEST_F(LiveEditTest, AMaterialValueEditedInTheInspectorShowsInItsPreviewAndInTheGameWindow)
{
    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene("Assets/Scenes/Main.zscene"));
    const auto game =
        Run(m_engine->GetSceneManager()->GetCurrentScene(), ZelvarEditor::GUI::QT::GameRenderModeHybrid);
    ASSERT_FALSE(game.isNull());
    const QWidget& gameSurface = *game->findChild<RenderSurfaceWidget*>();

    // Two views of the ground's material: the inspector's preview and the game window.
    ZelvarEngine::SerializationStream metadata;
    const std::filesystem::path ground = ProjectPath() / "Assets" / "Materials" / "Ground.zmat";
    ASSERT_TRUE(metadata.LoadFromFile(ground.string() + ".json"));
    AssetInspectorTable table;
    ZelvarEditor::GUI::QT::AddMaterialInspectors(table);
    AssetInspectorRequest request;
    request.path = ground;
    request.metadata = &metadata;
    const std::unique_ptr<QWidget> inspector(table.at(".zmat")(request));
    inspector->resize(400, 700);
    inspector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    const QWidget& previewSurface =
        *static_cast<MaterialInspecterWidget*>(inspector.get())->Preview()->Viewport()->GetSurface();
    const QImage previewBefore =
        ShownFrameOnce(previewSurface, [](const QImage& frame) { return ShareOfDrawnPixels(frame) > 0.05; });
    const QImage gameBefore = ShownFrameOnceDrawn(*game);
    ASSERT_GT(ShareOfDrawnPixels(previewBefore), 0.05);
    ASSERT_GT(ShareOfDrawnPixels(gameBefore), 0.05);

    // The material stops reflecting light: the floor and the preview's sphere turn dark.
    for (QFloatField* field : Child<QWidget>(*inspector, "dataFields")->findChildren<QFloatField*>())
    {
        emit field->ValueChanged(0.0f);
    }

    EXPECT_GT(ShareOfChangedPixels(previewBefore, FrameChangedFrom(previewSurface, previewBefore)), 0.02)
        << "the preview shows the edit";
    EXPECT_GT(ShareOfChangedPixels(gameBefore, FrameChangedFrom(gameSurface, gameBefore)), 0.02)
        << "the game window shows the edit";
}

TEST_F(LiveEditTest, TheSceneViewDrawsAModelReimportedAfterAnEditOnDisk)
{
    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene("Assets/Scenes/Main.zscene"));
    SceneUndoStack undoStack;
    SceneEditorWindow view(undoStack);
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QWidget& surface = *view.findChild<RenderSurfaceWidget*>();
    const QImage before =
        ShownFrameOnce(surface, [](const QImage& frame) { return ShareOfDrawnPixels(frame) > 0.05; });
    ASSERT_GT(ShareOfDrawnPixels(before), 0.05);

    // A modeller scales the spheres up; nothing but the processing of changes asks for a frame.
    const std::filesystem::path sphere = ProjectPath() / "Assets" / "Models" / "Sphere.obj";
    ZelvarEngine::SerializationStream metadata;
    ASSERT_TRUE(metadata.LoadFromFile(sphere.string() + ".json"));
    ZelvarEngine::SerializationStream transform = metadata.Object("transform");
    transform.SetVector3("scale", {1.6f, 1.6f, 1.6f});
    metadata.SetObject("transform", transform);
    ASSERT_TRUE(metadata.SaveToFile(sphere.string() + ".json"));
    std::filesystem::last_write_time(sphere.string() + ".json",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(1));
    m_engine->ProcessAssetChanges();

    EXPECT_GT(ShareOfChangedPixels(before, FrameChangedFrom(surface, before)), 0.005)
        << "the spheres grew in the scene view";
}
}  // namespace
