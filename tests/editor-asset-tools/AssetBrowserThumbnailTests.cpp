// The asset browser's drawn thumbnails on a copy of the sample project with the real renderer:
// each material shows its own colour, a model shows its meshes, and a material file edited on
// disk shows its new colour once the editor has read it again.
#include "AssetBrowserFixture.h"
#include "PathItemStyle.h"
#include "RenderedThumbnails.h"

#include <QImage>
#include <QTest>

#include <fstream>
#include <iterator>
#include <regex>

using ZelvarEditor::GUI::QT::PathItemStyle;

namespace
{
struct ChannelShares
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

class AssetBrowserThumbnailTest : public AssetBrowserFixture
{
protected:
    AssetBrowserThumbnailTest() : AssetBrowserFixture(true, SampleProjectTemplate()) {}

    ZelvarEditor::GUI::QT::RenderedThumbnails& Thumbnails() const
    {
        return *static_cast<PathItemStyle*>(View()->itemDelegate())->Rendered();
    }

    QString PathOf(const std::string& relative) const
    {
        return QString::fromStdString((Assets() / relative).string());
    }

    // Waits for the thumbnail of `relative` to be drawn and returns it.
    QImage DrawnThumbnail(const std::string& relative) const
    {
        static_cast<void>(
            QTest::qWaitFor([&] { return !Thumbnails().Thumbnail(PathOf(relative)).isNull(); }, 20000));
        return Thumbnails().Thumbnail(PathOf(relative));
    }

    // What the grid shows in the icon square of the item `name`, as shares of each colour channel.
    ChannelShares ShownIconColour(const QString& name) const
    {
        View()->scrollTo(Item(name));
        static_cast<void>(Centre(name));
        View()->viewport()->repaint();
        const QRect item = View()->visualRect(Item(name));
        const QImage shown = View()
                                 ->viewport()
                                 ->grab(QRect(item.topLeft(), QSize(item.width(), item.width())))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        ChannelShares sum;
        for (int y = 0; y < shown.height(); ++y)
        {
            for (int x = 0; x < shown.width(); ++x)
            {
                const QColor pixel = shown.pixelColor(x, y);
                sum.red += pixel.redF();
                sum.green += pixel.greenF();
                sum.blue += pixel.blueF();
            }
        }
        const double total = sum.red + sum.green + sum.blue;
        return total > 0.0 ? ChannelShares{sum.red / total, sum.green / total, sum.blue / total} : sum;
    }
};

TEST_F(AssetBrowserThumbnailTest, EachMaterialShowsItsOwnColour)
{
    OpenBrowser(PathOf("Materials"));
    const QImage red = DrawnThumbnail("Materials/Red.zmat");
    const QImage blue = DrawnThumbnail("Materials/Blue.zmat");
    ASSERT_FALSE(red.isNull());
    ASSERT_FALSE(blue.isNull());
    EXPECT_NE(red, blue);
    // Red.zmat is (0.85, 0.1, 0.1), Blue.zmat (0.1, 0.3, 0.9), before a grey background.
    const ChannelShares redShown = ShownIconColour("Red.zmat");
    const ChannelShares blueShown = ShownIconColour("Blue.zmat");
    EXPECT_GT(redShown.red, redShown.blue + 0.05);
    EXPECT_GT(blueShown.blue, blueShown.red + 0.05);
}

TEST_F(AssetBrowserThumbnailTest, AModelShowsItsMeshes)
{
    OpenBrowser(PathOf("Models"));
    const QImage sphere = DrawnThumbnail("Models/Sphere.obj");
    const QImage ground = DrawnThumbnail("Models/Ground.obj");
    ASSERT_FALSE(sphere.isNull());
    ASSERT_FALSE(ground.isNull());
    EXPECT_NE(sphere, ground);
    // The mesh covers part of the picture: not every pixel is the background's.
    const QRgb background = sphere.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < sphere.height(); ++y)
    {
        for (int x = 0; x < sphere.width(); ++x)
        {
            drawn += sphere.pixel(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, sphere.width() * sphere.height() / 10);
}

TEST_F(AssetBrowserThumbnailTest, EditingTheMaterialFileChangesItsThumbnail)
{
    OpenBrowser(PathOf("Materials"));
    const QImage before = DrawnThumbnail("Materials/Red.zmat");
    ASSERT_FALSE(before.isNull());
    const std::filesystem::path file = Assets() / "Materials" / "Red.zmat";
    std::ifstream input(file);
    std::string text{std::istreambuf_iterator<char>(input), {}};
    input.close();
    text = std::regex_replace(text, std::regex(R"("color": \[\s*0\.85,\s*0\.1,)"), "\"color\": [0.1, 0.85,");
    std::ofstream(file) << text;
    // The editor reads changed files again when its watcher notices them.
    ASSERT_FALSE(m_engine->ProcessAssetChanges());
    const auto redrawn = [&]
    {
        const QImage now = Thumbnails().Thumbnail(PathOf("Materials/Red.zmat"));
        return !now.isNull() && now != before;
    };
    ASSERT_TRUE(QTest::qWaitFor(redrawn, 20000)) << "the changed material is drawn again";
    const ChannelShares shown = ShownIconColour("Red.zmat");
    EXPECT_GT(shown.green, shown.red + 0.05) << "the sphere is green now";
}
}  // namespace
