// The texture inspector on textures loaded by a real asset registry, reached directly and through
// the factory the asset tools register; the preview's placement inside its area; and the preview
// following a file another program saves, noticed by the editor's file watcher; and the tools
// that show a texture whose pixels only the device holds.
#include "AssetWatcher.h"
#include "EditorCoreFixture.h"
#include "QTextureField.h"
#include "TextureInspecterWidget.h"
#include "TextureInspectors.h"
#include "ThumbnailCache.h"

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>

using ZelvarEditor::GUI::QT::AssetInspectorRequest;
using ZelvarEditor::GUI::QT::AssetInspectorTable;
using ZelvarEditor::GUI::QT::PreviewRect;
using ZelvarEditor::GUI::QT::TextureInspecterWidget;

namespace
{
// The label is looked up by its object name and used straight away, so each inspector passed in
// must have a child QLabel called "dimensionLabel", including one that only reports an error.
QString Dimensions(const QWidget& inspector)
{
    return inspector.findChild<QLabel*>(QStringLiteral("dimensionLabel"))->text();
}

// The picture is scaled by the smaller of the two width and height ratios, and the space left over
// is split evenly. For 512 x 256 in 400 x 300 the ratios are 0.78 and 1.17, so it becomes 400 x
// 200 with (300 - 200) / 2 = 50 above. For 100 x 200 the factor is 1.5, which shows that small
// pictures are enlarged: 150 x 300, with 125 to the left.
TEST(TexturePreviewRect, KeepsTheAspectRatioCentredInTheArea)
{
    EXPECT_EQ(PreviewRect(QSize(600, 300), QSize(512, 256)), QRect(0, 0, 600, 300));
    EXPECT_EQ(PreviewRect(QSize(400, 300), QSize(512, 256)), QRect(0, 50, 400, 200));
    EXPECT_EQ(PreviewRect(QSize(400, 300), QSize(100, 200)), QRect(125, 0, 150, 300));
}

class TextureInspectorTest : public EditorCoreFixture
{
protected:
    // The default lets TEST_F construct the fixture without arguments and without a renderer;
    // DeviceTextureTest passes true.
    explicit TextureInspectorTest(bool withRenderer = false) : EditorCoreFixture(withRenderer) {}

    // Writes "Assets/Grass.png" in one colour, loads it and keeps its metadata.
    void WriteGrass(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(QColor(10, 200, 30));
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
        // The order matters: the picture must be on disk before the assets load, and the .json
        // beside it is read only afterwards, since the tests write nothing but the picture.
        m_engine->LoadAssets();
        ASSERT_TRUE(metadata.LoadFromFile(file.string() + ".json"));
    }

    // Base classes are constructed before members, so ProjectPath() can already be called in this
    // initialiser.
    const std::filesystem::path file = ProjectPath() / "Assets" / "Grass.png";
    ZelvarEngine::SerializationStream metadata;
};

TEST_F(TextureInspectorTest, AnRgbaTextureShowsItsSizeFormatAndPreviewThroughTheTable)
{
    // Width and height differ so that swapping them would change the text expected below.
    WriteGrass(256, 128);

    AssetInspectorTable table;
    ZelvarEditor::GUI::QT::AddTextureInspectors(table);
    for (const char* extension : {".png", ".jpg", ".jpeg"})
    {
        // The keys are in lower case and include the dot; a lookup has to use the same spelling.
        EXPECT_EQ(table.count(extension), 1u) << extension;
    }
    AssetInspectorRequest request;
    request.path = file;
    request.metadata = &metadata;
    // The factory returns a raw pointer, which the unique_ptr owns here. The request only points
    // at the fixture's metadata, which outlives the widget.
    std::unique_ptr<QWidget> inspector(table.at(".png")(request));
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(Dimensions(*inspector), "Dimension: 256 x 128\nFormat: RGBA32");
    // The cast is unchecked: it relies on the ".png" factory building a TextureInspecterWidget.
    EXPECT_TRUE(static_cast<TextureInspecterWidget*>(inspector.get())->HasPreview());

    // The preview is drawn in the middle of the dark area, the colour of the texture.
    inspector->resize(400, 340);
    inspector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    auto* area = inspector->findChild<QLabel*>(QStringLiteral("image"));
    const QImage shot = area->grab().toImage();
    // Scaling a picture of one colour leaves that colour as it was, so an exact comparison holds
    // at any preview size.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(10, 200, 30));
}

TEST_F(TextureInspectorTest, MissingOrUnshowableTexturesAreReportedWithoutPreview)
{
    const std::filesystem::path path = ProjectPath() / "Assets" / "Lost.png";
    // An empty stream carries no uuid to find a texture by; the path then serves the message.
    ZelvarEngine::SerializationStream noUuid;
    TextureInspecterWidget missing(nullptr, &noUuid, path);
    EXPECT_EQ(Dimensions(missing), "Failed to load texture: " + QString::fromStdString(path.string()));
    EXPECT_FALSE(missing.HasPreview());

    // An unknown format says nothing of its bytes per pixel; these 7 bytes fit no 2 x 2 image.
    auto odd = std::make_shared<ZelvarEngine::Texture2D>(std::vector<uint8_t>(7), 2, 2,
                                                         static_cast<ZelvarEngine::TextureFormat>(9));
    // This constructor takes the texture itself instead of metadata. Seven bytes are no multiple
    // of the 4 pixels, so no whole number of bytes per pixel could give them.
    TextureInspecterWidget unknown(nullptr, odd, path);
    EXPECT_TRUE(Dimensions(unknown).startsWith("Cannot show texture")) << Dimensions(unknown).toStdString();
    EXPECT_FALSE(unknown.HasPreview());
    unknown.resize(400, 340);
    // Showing the widget makes it paint with no preview to draw, which has to work too.
    unknown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unknown));
}

TEST_F(TextureInspectorTest, ThePreviewFollowsAPictureSavedByAnotherProgram)
{
    // It starts square, so the later 128 x 64 picture changes the text as well as the colour.
    WriteGrass(64, 64);
    TextureInspecterWidget inspector(nullptr, &metadata, file);
    inspector.resize(400, 340);
    // Declared after the inspector it is given, the watcher is destroyed before it.
    ZelvarEditor::GUI::QT::AssetWatcher watcher(QString::fromStdString((ProjectPath() / "Assets").string()),
                                                &inspector);
    inspector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
    auto* area = inspector.findChild<QLabel*>(QStringLiteral("image"));
    // Each call grabs the label afresh, so polling this sees the latest drawing and not an earlier
    // shot.
    const auto centre = [area]
    {
        const QImage shot = area->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    // The old colour must be on screen first, or the wait below would not prove a change.
    ASSERT_EQ(centre(), QColor(10, 200, 30));

    QImage larger(128, 64, QImage::Format_RGBA8888);
    larger.fill(QColor(220, 20, 20));
    // The file is overwritten in place and LoadAssets is not called again, so the test itself
    // never asks for a reload.
    ASSERT_TRUE(larger.save(QString::fromStdString(file.string())));
    // qWaitFor keeps processing events between polls, which file notifications and repaints need;
    // a plain sleep would block them. It gives up after 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return centre() == QColor(220, 20, 20); }, 10000));
    EXPECT_EQ(Dimensions(inspector), "Dimension: 128 x 64\nFormat: RGBA32");
}

// With the renderer the loaded texture hands its pixels to the device; the tools decode their own.
class DeviceTextureTest : public TextureInspectorTest
{
protected:
    DeviceTextureTest() : TextureInspectorTest(true) {}
};

TEST_F(DeviceTextureTest, ToolsShowTheColoursOfATextureWhosePixelsOnlyTheDeviceHolds)
{
    // Left half red, right half blue, so a flipped, swapped or misread picture shows.
    const QColor left(200, 40, 40);
    const QColor right(20, 60, 220);
    QImage image(256, 128, QImage::Format_RGBA8888);
    image.fill(left);
    for (int y = 0; y < image.height(); ++y)
    {
        // Columns 128 to 255 turn blue; 0 to 127 keep the red fill.
        for (int x = image.width() / 2; x < image.width(); ++x)
        {
            image.setPixelColor(x, y, right);
        }
    }
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    m_engine->LoadAssets();
    ASSERT_NE(ZelvarEditor::Core::GetGPUApplication(), nullptr) << "the renderer did not start";
    ASSERT_TRUE(metadata.LoadFromFile(file.string() + ".json"));
    const auto texture = m_engine->GetAssetManager()->GetTexture(metadata.GetGuid("uuid"));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetGPUHandle(), nullptr);
    // This is the premise of the test: with pixels still in memory, the tools could pass without
    // handling a texture that lives on the device.
    EXPECT_TRUE(texture->GetPixels().empty()) << "the decoded pixels stay after the upload";
    EXPECT_EQ(texture->GetWidth(), 256u);

    // Samples the middle row at a quarter and three quarters of the width, far from the seam where
    // scaling may blend the colours. In a 64 x 32 thumbnail that is x = 16 and x = 48.
    const auto expectHalves = [&](const QImage& shown, const char* tool)
    {
        ASSERT_FALSE(shown.isNull()) << tool;
        EXPECT_EQ(shown.pixelColor(shown.width() / 4, shown.height() / 2), left) << tool;
        EXPECT_EQ(shown.pixelColor(shown.width() * 3 / 4, shown.height() / 2), right) << tool;
    };

    TextureInspecterWidget inspector(nullptr, &metadata, file);
    EXPECT_EQ(Dimensions(inspector), "Dimension: 256 x 128\nFormat: RGBA32");
    inspector.resize(400, 340);
    inspector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
    auto* area = inspector.findChild<QLabel*>(QStringLiteral("image"));
    const QImage shot = area->grab().toImage();
    const QRect drawn = PreviewRect(area->size(), QSize(256, 128));
    // The drawn rectangle is cut out of the dark area first, so the quarters are those of the
    // picture; trimming 2 pixels per side keeps blended edges out.
    expectHalves(shot.copy(drawn.adjusted(2, 2, -2, -2)), "inspector");

    ZelvarEditor::GUI::QT::ThumbnailCache thumbnails(m_engine->GetAssetManager());
    // The 64 bounds the longer side: 256 x 128 shrinks by four to 64 x 32.
    const QImage thumbnail = thumbnails.Thumbnail(QString::fromStdString(file.string()), 64);
    EXPECT_EQ(thumbnail.size(), QSize(64, 32)) << "thumbnails are kept at their own small size";
    expectHalves(thumbnail, "thumbnail");

    QTextureField field(nullptr, QStringLiteral("Albedo"));
    field.SetValue(texture);
    // A null image has width 0 and would pass this check; expectHalves below rules that out.
    EXPECT_LE(field.GetPreview().width(), 90) << "the field keeps a small copy";
    expectHalves(field.GetPreview(), "texture field");
    // All three tools share this texture object, so one check at the end covers them together.
    EXPECT_TRUE(texture->GetPixels().empty()) << "showing the texture brought its pixels back";
}
}  // namespace
