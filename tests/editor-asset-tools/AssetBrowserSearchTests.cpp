// The asset browser's filter box on real files: a name and a kind find the files of the shown
// folder and below (never metadata), a found item is published and opened like a grid item, and
// an emptied filter brings the folder's grid back.
#include "AssetBrowserFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace
{
// Holds one set of files for all the search tests and drives the filter as a user would. The files
// are on disk before a test opens the browser, and the three widgets are looked up by object name
// on each call, so OpenBrowser must come first.
class AssetBrowserSearchTest : public AssetBrowserFixture
{
protected:
    void SetUp() override
    {
        AssetBrowserFixture::SetUp();
        // Several names contain "red" in different cases, kinds and depths, so that name, kind and
        // folder can each narrow the result on its own. Rock.obj and Notes.txt do not contain it.
        WriteFile("Materials/Red.zmat");
        WriteFile("Materials/Deep/Redwood.zmat");
        WriteTexture("Textures/red_brick.png", 4, 4);
        WriteFile("Shaders/red.hlsl");
        WriteFile("Scenes/RedLevel.zscene");
        WriteFile("Models/Rock.obj");
        WriteFile("Notes.txt");
    }

    QLineEdit* Field() const { return m_browser->findChild<QLineEdit*>(QStringLiteral("filterField")); }
    QComboBox* KindBox() const { return m_browser->findChild<QComboBox*>(QStringLiteral("kindBox")); }
    QListView* Results() const
    {
        return m_browser->findChild<QListView*>(QStringLiteral("searchResultsView"));
    }

    void Filter(const QString& text, const QString& kind)
    {
        // The kind is set before the text, and the old text is cleared so that typing does not add
        // to it. Real key events are sent; an empty text sends none and leaves the field cleared.
        KindBox()->setCurrentIndex(KindBox()->findText(kind));
        Field()->clear();
        QTest::keyClicks(Field(), text);
    }

    // The names the results list, sorted, once the search has run.
    QStringList Found() const
    {
        QStringList names;
        // Hidden results count as nothing found, so an empty list alone does not show that a
        // search ran. Tests that expect no match wait for the view to be visible first.
        if (Results()->isVisible())
        {
            for (int row = 0; row < Results()->model()->rowCount(); ++row)
            {
                names << Results()->model()->index(row, 0).data().toString();
            }
        }
        // Ignoring case gives red.hlsl, Red.zmat, red_brick.png, RedLevel.zscene, Redwood.zmat; a
        // case-sensitive sort would put the three capitalised names first. Expected lists must
        // follow this order.
        names.sort(Qt::CaseInsensitive);
        return names;
    }
};

TEST_F(AssetBrowserSearchTest, ANameAndAKindFindTheFilesOfTheShownFolderAndBelow)
{
    struct Case
    {
        const char* name;
        QString folder;  // inside Assets
        QString text;
        QString kind;
        QStringList found;
    };
    // The rows share one browser window, so each sets folder, text and kind afresh. An empty text
    // with a kind still searches, while a folder can match only under "Any kind".
    const QList<Case> cases = {
        {"a name, any kind",
         "",
         "red",
         "Any kind",
         {"red.hlsl", "Red.zmat", "red_brick.png", "RedLevel.zscene", "Redwood.zmat"}},
        {"a kind alone", "", "", "Material", {"Red.zmat", "Redwood.zmat"}},
        {"a name and a kind", "", "RED", "Texture", {"red_brick.png"}},
        {"folders match by name", "", "deep", "Any kind", {"Deep"}},
        {"a kind leaves folders out", "", "deep", "Material", {}},
        {"the shown folder and below only", "Materials", "wood", "Any kind", {"Redwood.zmat"}},
        {"nothing of the kind in the folder", "Textures", "red", "Scene", {}},
        {"metadata is never found", "", "json", "Any kind", {}},
        {"a model", "", "", "Model", {"Rock.obj"}},
    };
    OpenBrowser();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An empty folder means Assets itself, and "Materials" becomes the Assets path followed by
        // /Materials.
        m_browser->ShowFolder(AssetsPath() + (c.folder.isEmpty() ? QString() : "/" + c.folder));
        Filter(c.text, c.kind);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Results()->isVisible() && !View()->isVisible(); }));
        // Polled, because the matches may arrive after the results view has replaced the grid.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Found() == c.found; }))
            << Found().join(", ").toStdString() << " instead of " << c.found.join(", ").toStdString();
    }
    // Both parts have to be reset: a kind with an empty text still counts as a filter, as the "a
    // kind alone" row shows.
    Filter("", "Any kind");
    EXPECT_TRUE(QTest::qWaitFor([&] { return View()->isVisible() && !Results()->isVisible(); }))
        << "an empty filter shows the folder's grid";
}

TEST_F(AssetBrowserSearchTest, AFoundItemIsPublishedAndAFoundFolderOpensWithTheFilterCleared)
{
    OpenBrowser();
    Filter("", "Material");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Found().size() == 2; }));
    // By default match stops at its first hit, so a size of 1 means the name was found, not that
    // it is unique.
    const QModelIndexList redwoods = Results()->model()->match(
        Results()->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Redwood.zmat"));
    ASSERT_EQ(redwoods.size(), 1);
    const QModelIndex redwood = redwoods.front();
    // Making the item current is enough to publish it; no click is needed. The newest selection is
    // the last in the list.
    Results()->setCurrentIndex(redwood);
    ASSERT_FALSE(PublishedSelections().empty());
    EXPECT_EQ(PublishedSelections().back(), (Assets() / "Materials" / "Deep" / "Redwood.zmat").string());

    Filter("dee", "Any kind");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Found() == QStringList{"Deep"}; }));
    const QModelIndex deep = Results()->model()->index(0, 0);
    // The item has no rectangle to click on until the view has laid it out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Results()->visualRect(deep).isEmpty(); }));
    const QPoint centre = Results()->visualRect(deep).center();
    // A plain click comes before the double click, as it does with a real mouse.
    QTest::mouseClick(Results()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(Results()->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return View()->isVisible(); }));
    EXPECT_TRUE(Field()->text().isEmpty());
    // The browser moves to the folder's real place two levels down, although the search started
    // from Assets.
    EXPECT_EQ(m_browser->CurrentFolder(), AssetsPath() + "/Materials/Deep");
    ExpectListed({"Redwood.zmat"});
}

TEST_F(AssetBrowserSearchTest, ResultsFollowFilesThatAppear)
{
    OpenBrowser();
    // None of the files from SetUp contains "stone", so the list starts empty.
    Filter("stone", "Any kind");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Results()->isVisible(); }));
    EXPECT_TRUE(Found().isEmpty());
    m_engine->GetAssetManager()->CreateFolder(".");
    // The new folder's first name does not match the filter, so only the rename can bring it into
    // the results. The filter is not typed again: the open search has to notice the change by
    // itself.
    ASSERT_TRUE(m_engine->GetAssetManager()->RenamePath((Assets() / "New Folder").string(), "Stone"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Found() == QStringList{"Stone"}; }))
        << Found().join(", ").toStdString();
}
}  // namespace
