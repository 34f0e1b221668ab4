/*
 * Puts real files into a temporary project's Assets folder and reads the asset browser's grid back
 * through its Qt model. Tests write their files first and then call OpenBrowser, which has the
 * engine load them before the window is built. The grid helpers all go through m_browser, so they
 * need that call to have been made. The grid fills and lays itself out while events are handled,
 * which is why ExpectListed and Centre poll instead of reading once.
 */
#include "AssetBrowserFixture.h"

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QImage>
#include <QTest>

#include <fstream>

void AssetBrowserFixture::TearDown()
{
    // The window is destroyed first, while everything the base fixture set up still exists.
    m_browser.reset();
    EditorCoreFixture::TearDown();
}

void AssetBrowserFixture::WriteTexture(const std::string& relative, int width, int height,
                                       const QColor& colour)
{
    std::filesystem::create_directories((Assets() / relative).parent_path());
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString((Assets() / relative).string())));
}

void AssetBrowserFixture::WriteFile(const std::string& relative, const std::string& text)
{
    std::filesystem::create_directories((Assets() / relative).parent_path());
    // The unnamed stream closes at the end of this statement, so the text is in the file when the
    // method returns. An existing file is overwritten.
    std::ofstream(Assets() / relative) << text;
}

std::string AssetBrowserFixture::Uuid(const std::string& relative) const
{
    ZelvarEngine::SerializationStream metadata;
    std::string uuid;
    // The metadata name is the full file name plus .json, so Props/Rock.png is looked up as
    // Props/Rock.png.json.
    if (metadata.LoadFromFile(Assets() / (relative + ".json")))
    {
        metadata.GetString("uuid", uuid);
    }
    return uuid;
}

void AssetBrowserFixture::OpenBrowser(const QString& folder,
                                      ZelvarEditor::GUI::QT::AssetBrowserWindow::SceneReplaceCheck check)
{
    m_engine->LoadAssets();
    m_browser = std::make_unique<ZelvarEditor::GUI::QT::AssetBrowserWindow>(
        AssetsPath(), folder.isEmpty() ? AssetsPath() : folder, std::move(check));
    // The drag tests drop at fixed viewport coordinates, so they depend on this size.
    m_browser->resize(600, 400);
    m_browser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_browser.get()));
}

QListView* AssetBrowserFixture::View() const
{
    return m_browser->findChild<QListView*>(QStringLiteral("contentListView"));
}

QStringList AssetBrowserFixture::Listed() const
{
    QStringList names;
    // Counting rows under the view's root index limits the list to direct children of the shown
    // folder.
    const QModelIndex root = View()->rootIndex();
    for (int row = 0; row < View()->model()->rowCount(root); ++row)
    {
        names << View()->model()->index(row, 0, root).data().toString();
    }
    // This sort is case-sensitive, so expected lists must put capitals before small letters.
    names.sort();
    return names;
}

void AssetBrowserFixture::ExpectListed(const QStringList& names) const
{
    // The result of the wait is dropped on purpose: the comparison below fails on a timeout too,
    // and prints both lists.
    static_cast<void>(QTest::qWaitFor([&] { return Listed() == names; }, 5000));
    EXPECT_EQ(Listed().join(", ").toStdString(), names.join(", ").toStdString());
}

QModelIndex AssetBrowserFixture::Item(const QString& name) const
{
    const QModelIndex root = View()->rootIndex();
    for (int row = 0; row < View()->model()->rowCount(root); ++row)
    {
        const QModelIndex index = View()->model()->index(row, 0, root);
        if (index.data().toString() == name)
        {
            return index;
        }
    }
    return {};
}

QPoint AssetBrowserFixture::Centre(const QString& name) const
{
    const QModelIndex item = Item(name);
    // Not an ASSERT, because those cannot be used in a function that returns a value; a missing
    // item records a failure and the method still returns a point.
    EXPECT_TRUE(item.isValid()) << "no item " << name.toStdString();
    // The grid lays its items out after the listing arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !View()->visualRect(item).isEmpty(); }));
    return View()->visualRect(item).center();
}
