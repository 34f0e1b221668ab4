// The asset browser over a real asset registry and real files: what the grid lists, the address
// bar, opening entries, publishing the selection, and renaming and deleting through the registry.
#include "AddressBarButton.h"
#include "AssetBrowserFixture.h"
#include "PathItemStyle.h"
#include "WindowFocus.h"

#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/SelectionManager.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Drives the asset browser window with clicks, keys and direct calls, and checks what follows in
// the item view, on disk and in the list of published selections. The browser tests write their
// files before OpenBrowser, and those that look an item up by name first check the listing with
// ExpectListed. F2 and Delete are sent only after the window has been activated and the view has
// the focus. Message boxes and menus hold up the call that opens them, so a timer set beforehand
// deals with them. PrintTo stands in QString's own namespace, the global one, because GoogleTest
// finds it by argument-dependent lookup.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using ZelvarEditor::GUI::QT::AddressBarButton;
using ZelvarEditor::GUI::QT::AssetBrowserWindow;
using ZelvarEditor::GUI::QT::PathItemStyle;

namespace
{
class AssetBrowserTest : public AssetBrowserFixture
{
protected:
    // Sends both events to the viewport, because an item view takes its mouse input there and not
    // on its frame.
    void DoubleClick(const QString& name)
    {
        // Read once, before the first click, so that both events hit the same point.
        const QPoint centre = Centre(name);
        // A widget double-click event alone: the press before it is the first click.
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(AssetBrowserTest, MetadataFilesAreHiddenInAnyCaseAndTexturesShowTheirThumbnail)
{
    WriteTexture("Rock.png", 8, 4);
    // Differs from the texture's own metadata name, Rock.png.json, in case only. A filter that
    // compared the ending ".json" exactly would list this file in the grid.
    WriteFile("ROCK.PNG.JSON", "{}");
    WriteFile("Notes.txt");
    OpenBrowser();

    ExpectListed({"Notes.txt", "Rock.png"});
    // The cast is unchecked: it holds only as long as the grid's delegate is a PathItemStyle.
    const auto* style = static_cast<PathItemStyle*>(View()->itemDelegate());
    const QImage thumbnail = style->DragImage(Item("Rock.png"));
    ASSERT_FALSE(thumbnail.isNull());
    // The texture is 8 by 4, so its picture must stay twice as wide as high at whatever size it is
    // drawn: 96 by 48 passes, a square does not.
    EXPECT_EQ(thumbnail.width(), 2 * thumbnail.height());
    EXPECT_EQ(thumbnail.pixelColor(thumbnail.rect().center()), QColor(200, 40, 40));
}

TEST_F(AssetBrowserTest, AddressBarHasOneButtonPerFolderFromAssetsDown)
{
    std::filesystem::create_directories(Assets() / "Textures" / "Props");
    // Opens two levels below Assets straight away, so the bar has to build the buttons of the
    // parent folders from the path alone.
    OpenBrowser(AssetsPath() + "/Textures/Props");

    QStringList texts;
    QStringList paths;
    for (auto* button : m_browser->findChildren<AddressBarButton*>())
    {
        texts << button->text();
        paths << button->Path();
    }
    // findChildren follows the order of the child objects, so this comparison checks the order of
    // the buttons as well as their number.
    EXPECT_EQ(texts, QStringList({"Assets", "Textures", "Props"}));
    EXPECT_EQ(paths[1], AssetsPath() + "/Textures");
    EXPECT_EQ(m_browser->CurrentFolder(), AssetsPath() + "/Textures/Props");

    // Index 1 is the middle button, "Textures". Clicking it goes up one level, and the grid then
    // lists the folder it came from.
    m_browser->findChildren<AddressBarButton*>()[1]->click();
    EXPECT_EQ(m_browser->CurrentFolder(), AssetsPath() + "/Textures");
    ExpectListed({"Props"});
}

TEST_F(AssetBrowserTest, DoubleClickOpensFoldersAndScenesAfterTheUnsavedChangesCheck)
{
    std::filesystem::create_directories(Assets() / "Levels" / "Old");
    CreateSceneFile("Level");
    // Moves the scene into the subfolder and puts its extension in capitals, so that opening it
    // also shows that the case of the extension does not matter.
    std::filesystem::rename(Assets() / "Level.zscene", Assets() / "Levels" / "Level.ZSCENE");
    bool allowReplace = false;
    int checks = 0;
    // The second argument is the check that is asked before a scene is opened; returning false
    // refuses. It counts its calls so that the test can tell when it ran.
    OpenBrowser({},
                [&](QWidget*)
                {
                    ++checks;
                    return allowReplace;
                });
    ExpectListed({"Levels"});

    DoubleClick("Levels");
    EXPECT_EQ(m_browser->CurrentFolder(), AssetsPath() + "/Levels");
    ExpectListed({"Level.ZSCENE", "Old"});

    DoubleClick("Level.ZSCENE");
    // The count is 1 and not 2: opening the folder "Levels" before asked nothing, since a folder
    // replaces no scene.
    EXPECT_EQ(checks, 1);
    // The check returned false, so the current scene is still the one without a path.
    EXPECT_EQ(m_engine->GetSceneManager()->GetCurrentScenePath(), "");

    allowReplace = true;
    DoubleClick("Level.ZSCENE");
    EXPECT_EQ(checks, 2);
    // Compared as paths and not as strings, so the kind of separator does not decide the result.
    // The scene path is relative to the project folder, unlike the absolute paths the selection
    // carries.
    EXPECT_EQ(std::filesystem::path(m_engine->GetSceneManager()->GetCurrentScenePath()),
              std::filesystem::path("Assets/Levels/Level.ZSCENE"));
}

TEST_F(AssetBrowserTest, TheCurrentItemIsPublishedAsTheSelection)
{
    WriteFile("Notes.txt");
    OpenBrowser();
    ExpectListed({"Notes.txt"});

    // Sets the current item without a click: publishing hangs on the change of the current item,
    // however it came about.
    View()->setCurrentIndex(Item("Notes.txt"));
    // An assertion and not an expectation, because back() on an empty container is undefined.
    ASSERT_FALSE(PublishedSelections().empty());
    EXPECT_EQ(PublishedSelections().back(), (Assets() / "Notes.txt").string());
}

TEST_F(AssetBrowserTest, DeletingSeveralEntriesAsksOnceAndClearsTheSelection)
{
    WriteTexture("A.png", 2, 2);
    WriteFile("B.txt");
    std::filesystem::create_directories(Assets() / "Kept");
    OpenBrowser();
    ExpectListed({"A.png", "B.txt", "Kept"});
    // The Select flag adds to what is selected, so after both calls A.png and B.txt are selected.
    // "Kept" stays out and must survive the deletion.
    View()->selectionModel()->select(Item("A.png"), QItemSelectionModel::Select);
    View()->selectionModel()->select(Item("B.txt"), QItemSelectionModel::Select);

    QStringList questions;
    // Presses Delete once and answers the question with the given button. It returns nothing, as a
    // function that uses ASSERT_TRUE must.
    const auto answer = [&](QMessageBox::StandardButton button)
    {
        // Delete is the grid's shortcut: the window must be the active one.
        ASSERT_TRUE(ActivateWindow(*m_browser));
        // Set before the key press, because the message box runs its own event loop inside
        // keyClick. The timer fires in that loop; set afterwards, it would never be reached.
        QTimer::singleShot(0,
                           [&questions, button]
                           {
                               auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                               ASSERT_NE(box, nullptr);
                               questions << box->windowTitle() + ": " + box->text();
                               box->button(button)->click();
                           });
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key_Delete);
    };
    answer(QMessageBox::No);
    EXPECT_TRUE(std::filesystem::exists(Assets() / "B.txt"));

    // Works on the same two entries without selecting them again, so it also relies on the
    // selection having outlived the answer No.
    answer(QMessageBox::Yes);
    // Two presses give two questions, although two entries are selected: the question is asked
    // once for each press and not once for each file.
    EXPECT_EQ(questions,
              QStringList(2, "Confirm Delete: Are you sure you want to delete the selected file?"));
    EXPECT_FALSE(std::filesystem::exists(Assets() / "A.png"));
    // The metadata file has to go with its texture, although the grid does not list it and nobody
    // selected it.
    EXPECT_FALSE(std::filesystem::exists(Assets() / "A.png.json"));
    EXPECT_FALSE(std::filesystem::exists(Assets() / "B.txt"));
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Kept"));
    // The last thing published is an empty path, so nothing goes on showing a deleted file.
    EXPECT_EQ(PublishedSelections().back(), "");
    ExpectListed({"Kept"});
}

TEST_F(AssetBrowserTest, WhenTheCurrentItemGoesNoNeighbourIsPublished)
{
    WriteFile("A.txt");
    WriteFile("B.txt");
    OpenBrowser();
    ExpectListed({"A.txt", "B.txt"});
    View()->setCurrentIndex(Item("A.txt"));
    ASSERT_EQ(PublishedSelections().back(), (Assets() / "A.txt").string());

    // Removed behind the grid's back: the grid moves its current item to the neighbour, which
    // nobody chose and which is not highlighted.
    ASSERT_TRUE(m_engine->GetAssetManager()->DeletePath("A.txt"));
    ExpectListed({"B.txt"});
    // Lets a change of the current item that is still queued reach the publishing code before the
    // check.
    QCoreApplication::processEvents();
    // Only the neighbour is ruled out: the last published value may be the path of A.txt or an
    // empty one.
    EXPECT_NE(PublishedSelections().back(), (Assets() / "B.txt").string());
}

// One name typed into the rename editor and the file that results. A refused name is recognised by
// "expected" being the old name.
struct RenameCase
{
    const char* name;
    QString typed;
    // The file name the entry "Brick.zmat" has afterwards.
    std::string expected;
};

// Placed in the namespace of RenameCase so that GoogleTest finds it and prints the case's name
// instead of its bytes.
void PrintTo(const RenameCase& renameCase, std::ostream* out)
{
    *out << renameCase.name;
}

class AssetBrowserRenameTest : public AssetBrowserTest, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(AssetBrowserRenameTest, RenameInPlaceChecksTheNameAndKeepsTheUuid)
{
    WriteFile("Brick.zmat", "{}");
    WriteFile("Taken.zmat", "{}");
    // An unrelated file in a subfolder, checked at the end, so that a typed name containing a path
    // cannot disturb other entries unnoticed.
    WriteFile("Sub/Keep.txt");
    OpenBrowser();
    ExpectListed({"Brick.zmat", "Sub", "Taken.zmat"});
    const std::string uuid = Uuid("Brick.zmat");
    // Without this, an asset with no id before and none after would pass the comparison below.
    ASSERT_FALSE(uuid.empty());

    View()->setCurrentIndex(Item("Brick.zmat"));
    ASSERT_TRUE(ActivateWindow(*m_browser));
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_F2);
    // An item view makes its editor a child of the viewport, so an editor found there means that
    // renaming has begun.
    auto* editor = View()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor holds the name without its extension. What is typed is therefore the stem only:
    // "Stone" becomes "Stone.zmat".
    EXPECT_EQ(editor->text(), "Brick");
    EXPECT_EQ(editor->selectedText(), "Brick");
    editor->setText(GetParam().typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on the next turn of the event loop and then drops the editor.
    EXPECT_TRUE(QTest::qWaitFor([&] { return View()->viewport()->findChild<QLineEdit*>() == nullptr; }));

    EXPECT_TRUE(std::filesystem::exists(Assets() / GetParam().expected));
    // The same id under the new name shows that the asset was renamed and not registered anew,
    // which would break references by id.
    EXPECT_EQ(Uuid(GetParam().expected), uuid);
    EXPECT_TRUE(std::filesystem::exists(Assets() / "Sub" / "Keep.txt"));
    // The item stays highlighted, and selected, under the name it has now.
    const QString expected = QString::fromStdString(GetParam().expected);
    // Polled, because the view may take up the new name only some turns of the event loop after
    // the file has been renamed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            const QModelIndex current = View()->currentIndex();
            return current.isValid() && current.data().toString() == expected &&
                   View()->selectionModel()->isSelected(current);
        }));
    EXPECT_EQ(PublishedSelections().back(), (Assets() / GetParam().expected).string());
}

// "  Stone " is trimmed to "Stone" and accepted; the other six inputs leave Brick.zmat in place.
// "Taken" is refused because Taken.zmat exists. The last argument turns each case's name into the
// test's suffix, which may hold only letters, digits and underscores, hence "DotDot" for "..".
INSTANTIATE_TEST_SUITE_P(Names, AssetBrowserRenameTest,
                         ::testing::Values(RenameCase{"Trimmed", "  Stone ", "Stone.zmat"},
                                           RenameCase{"Blank", "   ", "Brick.zmat"},
                                           RenameCase{"Slash", "a/b", "Brick.zmat"},
                                           RenameCase{"Backslash", "a\\b", "Brick.zmat"},
                                           RenameCase{"DotDot", "..", "Brick.zmat"},
                                           RenameCase{"ParentPath", "../Stone", "Brick.zmat"},
                                           RenameCase{"Existing", "Taken", "Brick.zmat"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
}  // namespace

TEST(PathItemNameTest, NamesTooWideForTheItemAreShortenedInTheMiddle)
{
    const QFontMetrics metrics(QApplication::font());
    // The limit is measured from a word and not given in pixels, so the cases hold with whatever
    // font the machine has. "Reflective" fits exactly.
    const int width = metrics.horizontalAdvance(QStringLiteral("Reflective"));
    struct Case
    {
        QString name;
        bool shortened;
    };
    // A name is broken at its space before it is shortened. "Gold Reflective" gives two lines that
    // fit, "GoldReflective" has no place to break, and in "Gold ReflectiveSurface" the second word
    // alone is wider than the limit.
    const Case cases[]{
        {"Gold", false},
        {"Gold Reflective", false},  // each word fits a line of its own
        {"GoldReflective", true},
        {"Gold ReflectiveSurface", true},
    };
    for (const Case& c : cases)
    {
        const QString shown = PathItemStyle::ShownName(c.name, metrics, width);
        if (!c.shortened)
        {
            EXPECT_EQ(shown, c.name);
            continue;
        }
        // 0x2026 is the single ellipsis character, not three full stops.
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        // At least two characters stay at either end, so "GoldReflective" starts with "Go" and
        // ends with "ve" around the ellipsis.
        EXPECT_TRUE(shown.startsWith(c.name.left(2))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.name.right(2))) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
    }
}

namespace
{
TEST_F(AssetBrowserTest, NewFolderStartsTheRenameOfTheFolderItMade)
{
    // Takes the name "New Folder", so the button has to make "New Folder 1" and rename that one.
    WriteFile("New Folder/Keep.txt");
    OpenBrowser();
    ExpectListed({"New Folder"});
    m_browser->findChild<QPushButton*>(QStringLiteral("newFolderButton"))->click();
    QLineEdit* editor = nullptr;
    // The condition also stores the editor it finds, so the pointer is ready for use once the wait
    // succeeds.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (editor = View()->viewport()->findChild<QLineEdit*>()) != nullptr; }));
    EXPECT_EQ(editor->text(), "New Folder 1") << "the folder the registry made, not the one that was there";
    EXPECT_EQ(editor->selectedText(), "New Folder 1");
    editor->setText(QStringLiteral("Props"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::is_directory(Assets() / "Props"); }));
    // "New Folder 1" is no longer listed: the typed name replaced it. The older folder is
    // untouched.
    ExpectListed({"New Folder", "Props"});
}

TEST_F(AssetBrowserTest, ShowFileOpensItsFolderAndHighlightsIt)
{
    WriteFile("Levels/Castle.zscene");
    // A second scene beside the wanted one, so that the right item has to be picked out of
    // several.
    WriteFile("Levels/Keep.zscene");
    OpenBrowser();
    m_browser->ShowFile(AssetsPath() + "/Levels/Castle.zscene");
    // The folder changes within the call, but the item is waited for, since the new folder's
    // entries may arrive later.
    EXPECT_EQ(m_browser->CurrentFolder(), AssetsPath() + "/Levels");
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            const QModelIndex current = View()->currentIndex();
            return current.isValid() && current.data().toString() == "Castle.zscene" &&
                   View()->selectionModel()->isSelected(current);
        }));
    ASSERT_FALSE(PublishedSelections().empty());
    EXPECT_EQ(PublishedSelections().back(), (Assets() / "Levels" / "Castle.zscene").string());
}
}  // namespace

namespace
{
TEST_F(AssetBrowserTest, AnAssetChosenElsewhereIsShownButAMovedOneLeavesTheGridInItsFolder)
{
    WriteFile("Brick.zmat", "{}");
    WriteFile("Sub/Stone.zmat", "{}");
    OpenBrowser();
    ExpectListed({"Brick.zmat", "Sub"});
    const auto selection = m_engine->GetSelectionManager();

    // The inspector follows an asset that a move took into another folder: the grid stays.
    ASSERT_TRUE(m_engine->GetAssetManager()->MovePath((Assets() / "Brick.zmat").string(), "Sub"));
    selection->SetSelectedObject((Assets() / "Sub" / "Brick.zmat").string());
    // There is no event to wait for when nothing should happen, so a late reaction gets 50 ms to
    // show itself.
    QTest::qWait(50);
    EXPECT_EQ(m_browser->CurrentFolder(), AssetsPath());

    // Another panel chooses an asset (a console message naming it): the grid shows it.
    selection->SetSelectedObject((Assets() / "Sub" / "Stone.zmat").string());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_browser->CurrentFolder() == AssetsPath() + "/Sub"; }));
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            const QModelIndex current = View()->currentIndex();
            return current.isValid() && current.data().toString() == "Stone.zmat";
        }));
    // Not a path inside Assets: nothing changes.
    selection->SetSelectedObject("GameEntity:00000000-0000-0000-0000-000000000000");
    QTest::qWait(50);
    EXPECT_EQ(m_browser->CurrentFolder(), AssetsPath() + "/Sub");
}
}  // namespace

// The grid's menu offers the same Rename and Delete as its keys, showing those keys; away from an
// item they are off in the menu, and the keys work again afterwards.
TEST_F(AssetBrowserTest, TheGridsMenuShowsTheKeysOfRenameAndDelete)
{
    WriteFile("Brick.zmat", "{}");
    OpenBrowser();
    ExpectListed({"Brick.zmat"});
    struct Shown
    {
        QString text;
        QKeySequence keys;
        bool enabled;
    };
    for (const bool onItem : {true, false})
    {
        std::vector<Shown> shown;
        // Set before the menu is requested, since the menu holds up the emit below until this
        // closes it. That also keeps the captured "shown" alive. If no menu opens, "shown" stays
        // empty and the size check fails.
        QTimer::singleShot(100,
                           [&]
                           {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               if (menu == nullptr)
                               {
                                   return;
                               }
                               for (const QAction* action : menu->actions())
                               {
                                   // Copies the values while the menu is open, because the actions
                                   // are switched on again afterwards.
                                   shown.push_back({action->text(), action->shortcut(), action->isEnabled()});
                               }
                               menu->close();
                           });
        // With a single item in the grid, a point 5 pixels from the bottom right corner lies on no
        // item.
        const QPoint point = onItem
                                 ? Centre("Brick.zmat")
                                 : QPoint(View()->viewport()->width() - 5, View()->viewport()->height() - 5);
        emit View()->customContextMenuRequested(point);
        // Guards the fixed indices 2 and 3 below.
        ASSERT_EQ(shown.size(), 4u) << "the menu opened with New Folder, Import, Rename and Delete";
        EXPECT_EQ(shown[2].text, "Rename");
        EXPECT_EQ(shown[2].keys, QKeySequence(Qt::Key_F2));
        EXPECT_EQ(shown[2].enabled, onItem);
        EXPECT_EQ(shown[3].text, "Delete");
        EXPECT_EQ(shown[3].keys, QKeySequence(Qt::Key_Delete));
        EXPECT_EQ(shown[3].enabled, onItem);
    }
    // The last round was away from an item and had both actions off. A disabled action ignores its
    // shortcut, so they must be on again for F2 and Delete to work.
    EXPECT_TRUE(View()->findChild<QAction*>(QStringLiteral("renameAssetAction"))->isEnabled());
    EXPECT_TRUE(View()->findChild<QAction*>(QStringLiteral("deleteAssetAction"))->isEnabled());
}
