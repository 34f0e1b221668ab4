// Drags and drops in the asset browser over real files: moves inside the Assets folder (onto
// folders and address-bar buttons) keep the asset's UUID and what refers to it; moves that would leave the
// Assets folder and drops onto files are refused; files dropped from outside are imported once.
#include "AddressBarButton.h"
#include "AssetBrowserFixture.h"
#include "ImportQueue.h"

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Scene/Renderer.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>

using ZelvarEditor::GUI::QT::AddressBarButton;

namespace
{
class AssetBrowserDragTest : public AssetBrowserFixture
{
protected:
    using AssetBrowserFixture::AssetBrowserFixture;

    void SetUp() override
    {
        AssetBrowserFixture::SetUp();
        std::filesystem::create_directories(Assets() / "Props" / "Small");
        std::filesystem::create_directories(Assets() / "Other");
        WriteTexture("Props/Rock.png", 4, 4, Qt::green);
        WriteFile("Props/Notes.txt");
        OpenBrowser(AssetsPath() + "/Props");
        ExpectListed({"Notes.txt", "Rock.png", "Small"});
    }

    AddressBarButton* Button(const QString& text)
    {
        for (auto* button : m_browser->findChildren<AddressBarButton*>())
        {
            if (button->text() == text)
            {
                return button;
            }
        }
        return nullptr;
    }

    // Sends a drag move and a drop of `data` to `target` at `position`; true when the drop was accepted.
    static bool SendDrop(QWidget* target, const QPoint& position, QMimeData* data)
    {
        // Qt delivers moves and drops to the widget that took the drag enter.
        QDragEnterEvent enter(position, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(position, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent drop(position, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        return move.isAccepted() && drop.isAccepted();
    }

    // Drags the grid item `name` with the mouse; while the drag runs, drops it on the grid item
    // `targetName`, or on `target` when that is given.
    bool DragItemOnto(const QString& name, const QString& targetName, QWidget* target = nullptr)
    {
        bool accepted = false;
        bool finished = false;
        QTimer::singleShot(
            50,
            [&]
            {
                auto* drag = View()->findChild<QDrag*>();
                EXPECT_NE(drag, nullptr) << "no drag started";
                if (drag)
                {
                    // The grid may have sorted its items since the test began.
                    accepted = target ? SendDrop(target, target->rect().center(), drag->mimeData())
                                      : SendDrop(View()->viewport(), Centre(targetName), drag->mimeData());
                }
                QDrag::cancel();
                finished = true;
            });
        const QPoint start = Centre(name);
        QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, start);
        const QPoint away = start + QPoint(QApplication::startDragDistance() + 5, 0);
        QMouseEvent move(QEvent::MouseMove, away, View()->viewport()->mapToGlobal(away), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(View()->viewport(), &move);
        QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, start);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }));
        return accepted;
    }
};

TEST_F(AssetBrowserDragTest, AFileDraggedOntoAFolderMovesWithItsUuid)
{
    const std::string uuid = Uuid("Props/Rock.png");
    ASSERT_FALSE(uuid.empty());
    EXPECT_TRUE(DragItemOnto("Rock.png", "Small"));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Props" / "Small" / "Rock.png"));
    EXPECT_EQ(Uuid("Props/Small/Rock.png"), uuid);
    EXPECT_FALSE(std::filesystem::exists(Assets() / "Props" / "Rock.png.json"));
}

TEST_F(AssetBrowserDragTest, AFileDraggedOntoABreadcrumbButtonMovesThere)
{
    AddressBarButton* assets = Button("Assets");
    ASSERT_NE(assets, nullptr);
    EXPECT_TRUE(DragItemOnto("Notes.txt", {}, assets));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Notes.txt.json"));
}

TEST_F(AssetBrowserDragTest, DragsOntoThemselvesOrOntoFilesAreRefused)
{
    EXPECT_FALSE(DragItemOnto("Small", "Small"));
    EXPECT_FALSE(DragItemOnto("Notes.txt", "Rock.png"));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Props" / "Small"));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Props" / "Notes.txt"));
}

TEST_F(AssetBrowserDragTest, MovesThatWouldLeaveTheAssetsFolderAreRefused)
{
    // A folder link inside Assets that leads outside the project.
    QTemporaryDir outside;
    std::filesystem::create_directory_symlink(outside.path().toStdString(), Assets() / "Props" / "Elsewhere");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !View()->visualRect(Item("Elsewhere")).isEmpty(); }));
    EXPECT_FALSE(DragItemOnto("Notes.txt", "Elsewhere"));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Props" / "Notes.txt"));

    // The same payload from another program (no drag of this one running).
    const std::string outsideFile = outside.path().toStdString() + "/Secret.txt";
    std::ofstream(outsideFile) << "x";
    auto data = std::make_unique<QMimeData>();
    data->setData("path_drag_item", QByteArray::fromStdString(outsideFile));
    EXPECT_FALSE(SendDrop(View()->viewport(), Centre("Small"), data.get()));
    data->setData("path_drag_item", QByteArray::fromStdString((Assets() / "Props" / "Notes.txt").string()));
    EXPECT_FALSE(SendDrop(View()->viewport(), Centre("Small"), data.get()));
    EXPECT_TRUE(std::filesystem::exists(outsideFile));
    EXPECT_FALSE(std::filesystem::exists(Assets() / "Props" / "Small" / "Secret.txt"));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Props" / "Notes.txt"));
}

TEST_F(AssetBrowserDragTest, ExternalFilesDroppedOnEmptySpaceAreImportedOnceAndRefusedOnFiles)
{
    QTemporaryDir outside;
    const QString external = outside.path() + "/Brick.png";
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(external));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(external)});

    EXPECT_FALSE(SendDrop(View()->viewport(), Centre("Notes.txt"), &data));
    QSignalSpy finished(m_browser->Imports(), &ZelvarEditor::GUI::QT::ImportQueue::Finished);
    EXPECT_TRUE(SendDrop(View()->viewport(), QPoint(590, 300), &data));
    ASSERT_TRUE(finished.wait(5000));
    QTest::qWait(200);

    QStringList files;
    for (const auto& entry : std::filesystem::directory_iterator(Assets() / "Props"))
    {
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (name.startsWith("Brick"))
        {
            files << name;
        }
    }
    files.sort();
    EXPECT_EQ(files, QStringList({"Brick.png", "Brick.png.json"}));
    EXPECT_NE(m_engine->GetAssetManager()->GetTexture(ZelvarEngine::GuidFromString(Uuid("Props/Brick.png"))),
              nullptr);
}

// The sample project on the real renderer: its ground material samples the checker texture.
class AssetBrowserSceneDragTest : public AssetBrowserDragTest
{
protected:
    AssetBrowserSceneDragTest() : AssetBrowserDragTest(true, SampleProjectTemplate()) {}

    // The texture in the "mainTexture" slot of the sample scene's ground, after loading the scene.
    std::shared_ptr<ZelvarEngine::Texture2D> GroundTexture()
    {
        EXPECT_TRUE(m_engine->GetSceneManager()->LoadScene("Assets/Scenes/Main.zscene"));
        const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
        if (!scene)
        {
            return nullptr;
        }
        for (const auto& entity : scene->entities)
        {
            if (entity->name == "Ground" && entity->renderer && entity->renderer->material)
            {
                const auto& textures = entity->renderer->material->textures;
                const auto slot = textures.find("mainTexture");
                return slot != textures.end() ? slot->second.texture : nullptr;
            }
        }
        ADD_FAILURE() << "the sample scene has no drawn Ground";
        return nullptr;
    }
};

TEST_F(AssetBrowserSceneDragTest, ATextureMovedByDragStaysOnTheMaterialOfTheScene)
{
    const ZelvarEngine::Guid checker = ZelvarEngine::GuidFromString(Uuid("Textures/Checker.png"));
    OpenBrowser(AssetsPath() + "/Textures");
    ExpectListed({"Bricks.png", "Checker.png"});
    ASSERT_NE(GroundTexture(), nullptr);

    AddressBarButton* assets = Button("Assets");
    ASSERT_NE(assets, nullptr);
    ASSERT_TRUE(DragItemOnto("Checker.png", {}, assets));
    ASSERT_TRUE(std::filesystem::exists(Assets() / "Checker.png"));
    ASSERT_FALSE(std::filesystem::exists(Assets() / "Textures" / "Checker.png"));

    const auto moved = m_engine->GetAssetManager()->GetTexture(checker);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GroundTexture(), moved);

    // A fresh scan finds the texture in its new folder under the same UUID.
    m_engine->LoadAssets();
    const auto reloaded = m_engine->GetAssetManager()->GetTexture(checker);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(m_engine->GetAssetManager()->GetTextureEntry(reloaded)->name, "Checker");
    EXPECT_EQ(GroundTexture(), reloaded);
}
}  // namespace
