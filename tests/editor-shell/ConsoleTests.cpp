// The console panel over the real engine logger: level filters, clearing, rows and threads, and
// messages that name an asset choosing it in the browser.
#include "AssetBrowserWindow.h"
#include "AssetInMessage.h"
#include "ConsoleLogWindow.h"
#include "EditorCoreFixture.h"
#include "LogItemStyle.h"
#include "LogModel.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <thread>

using ZelvarEditor::GUI::QT::AssetBrowserWindow;
using ZelvarEditor::GUI::QT::ConsoleLogWindow;
using ZelvarEditor::GUI::QT::LogItemStyle;
using ZelvarEditor::GUI::QT::ProjectRelativeText;
using ZelvarEngine::Logger;

namespace
{
// The log is static state shared by the whole process, and the panel under test listens to it.
// Tests write through Logger, click the panel's real widgets, and compare what the list's model
// then holds with the expected rows, so both the log and the panel have to start empty each time.
class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_console is a member, so it exists before SetUp runs. Tests compare whole lists and
        // exact counts, and an entry left by an earlier test would fail them.
        Logger::ClearLogs();
        // The size matters to later tests: 400 pixels forces long messages to wrap, and 500 pixels
        // is too short for 25 entries.
        m_console.resize(400, 500);
        m_console.show();
        // Row rectangles and simulated clicks need a laid-out window. A fatal failure in SetUp
        // makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_console));
    }

    void TearDown() override { Logger::ClearLogs(); }

    QListView* List() { return m_console.findChild<QListView*>(QStringLiteral("logListView")); }
    // Found by object name at each call, so the names passed in must match those set on the
    // console's check boxes.
    QCheckBox* Box(const char* name) { return m_console.findChild<QCheckBox*>(QString::fromLatin1(name)); }

    // The messages the list shows, top to bottom.
    QStringList Shown()
    {
        QStringList messages;
        // Reading the view's own model means filtered-out entries are absent here, not merely
        // hidden.
        QAbstractItemModel* model = List()->model();
        for (int row = 0; row < model->rowCount(); ++row)
        {
            // In this model role 1 carries the message text; role 2 carries the level, which the
            // first test below reads.
            messages << model->index(row, 0).data(1).toString();
        }
        return messages;
    }

    ConsoleLogWindow m_console;
};
}  // namespace

TEST_F(ConsoleTest, ShowsEveryEntryInLoggingOrder)
{
    Logger::Log("first");
    Logger::LogWarning("second");
    Logger::LogError("third");
    // No event processing comes before this check: an entry logged on the GUI thread has to be in
    // the model by the time the call returns.
    EXPECT_EQ(Shown(), QStringList({"first", "second", "third"}));
    EXPECT_EQ(List()->model()->index(1, 0).data(2).toInt(), ZelvarEngine::LogLevelWarning);
}

TEST_F(ConsoleTest, CheckBoxesFilterByLevel)
{
    Logger::Log("log 1");
    Logger::LogWarning("warning 1");
    Logger::LogError("error 1");
    Logger::Log("log 2");
    Logger::LogWarning("warning 2");

    struct Case
    {
        const char* uncheckedBox;
        QStringList shown;
    };
    // Five entries are logged, and each case names the rows left when one box is unchecked.
    // Without warnings, for example, "warning 1" and "warning 2" drop out and three rows stay in
    // their original order.
    const Case cases[]{
        {"logFilterCheckBox", {"warning 1", "error 1", "warning 2"}},
        {"warningFilterCheckBox", {"log 1", "error 1", "log 2"}},
        {"errorFilterCheckBox", {"log 1", "warning 1", "log 2", "warning 2"}},
    };
    for (const Case& c : cases)
    {
        QTest::mouseClick(Box(c.uncheckedBox), Qt::LeftButton);
        EXPECT_EQ(Shown(), c.shown) << c.uncheckedBox << " unchecked";
        // The second click restores the box, so the next case again starts with all three checked,
        // and entries that come back must return to their old places.
        QTest::mouseClick(Box(c.uncheckedBox), Qt::LeftButton);
        EXPECT_EQ(Shown(), QStringList({"log 1", "warning 1", "error 1", "log 2", "warning 2"}))
            << c.uncheckedBox << " checked again";
    }

    // These clicks are not undone, so after the loop all three levels are off together.
    for (const char* box : {"logFilterCheckBox", "warningFilterCheckBox", "errorFilterCheckBox"})
    {
        QTest::mouseClick(Box(box), Qt::LeftButton);
    }
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Logger::GetCount(), 5u) << "filtering never changes the log";
}

TEST_F(ConsoleTest, AnEntryOfAnUnknownLevelShowsOnlyWhenItSharesABit)
{
    // Levels are tested as bits. 8 has no bit in common with the three boxes, while 3 is 1 + 2 and
    // matches two of them.
    Logger::Append("odd level", 8);
    Logger::Append("log and warning", 3);
    EXPECT_EQ(Shown(), QStringList({"log and warning"}));
    QTest::mouseClick(Box("logFilterCheckBox"), Qt::LeftButton);
    // With the log box off, 3 still shares its other bit with the warning box, so the row stays.
    EXPECT_EQ(Shown(), QStringList({"log and warning"}));
}

TEST_F(ConsoleTest, ClearEmptiesTheLogAndTheList)
{
    Logger::Log("one");
    Logger::LogError("two");
    QTest::mouseClick(m_console.findChild<QPushButton*>(QStringLiteral("clearButton")), Qt::LeftButton);
    // The button has to empty the log itself as well as the view, which is why both are checked.
    EXPECT_EQ(Logger::GetCount(), 0u);
    EXPECT_TRUE(Shown().isEmpty());

    // A fresh entry shows that the list still listens after clearing and restarts from its first
    // row.
    Logger::Log("after clearing");
    EXPECT_EQ(Shown(), QStringList({"after clearing"}));
}

TEST_F(ConsoleTest, EntriesLoggedOnOtherThreadsArriveOnTheGuiThread)
{
    std::thread worker(
        []
        {
            for (int i = 0; i < 50; ++i)
            {
                Logger::Log("from worker " + std::to_string(i));
            }
        });
    // After the join all 50 entries are logged, but rows from another thread may need this
    // thread's event loop to arrive. qWaitFor runs it while polling, for up to five seconds.
    worker.join();
    // QTRY_* report to Qt Test, not to GoogleTest: wait, then assert.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown().size() == 50; }, 5000)) << Shown().size();
    // The first and last rows together check that crossing threads kept the logging order.
    EXPECT_EQ(Shown().front(), QStringLiteral("from worker 0"));
    EXPECT_EQ(Shown().back(), QStringLiteral("from worker 49"));
}

TEST_F(ConsoleTest, RowsGrowWithWrappedMessages)
{
    Logger::Log("short");
    // A run of 600 equal letters offers no space to break at, so the row can grow only by
    // splitting the word itself.
    Logger::LogError(std::string(600, 'x'));
    QListView* list = List();
    // Lets pending layout work finish, since visualRect would otherwise report sizes from before
    // the wrap.
    QCoreApplication::processEvents();

    const QRect shortRow = list->visualRect(list->model()->index(0, 0));
    const QRect longRow = list->visualRect(list->model()->index(1, 0));
    // A one-line message gets a row of 28 pixels, the baseline that the long row is measured
    // against.
    EXPECT_EQ(shortRow.height(), 28);
    // 600 characters cannot fit one line of a 400-pixel panel: the row wraps to several lines.
    const int lineHeight = QFontMetrics(list->font()).lineSpacing();
    // At least three lines of text plus 8 pixels: with a line spacing of 16, for example, the row
    // must be 56 pixels or taller.
    EXPECT_GE(longRow.height(), 3 * lineHeight + 8);
    EXPECT_LE(longRow.width(), list->viewport()->width());
}

TEST_F(ConsoleTest, AnotherConsoleGoingAwayLeavesThisOneListening)
{
    {
        // The second console lives just for this block, so its destructor runs before the next two
        // messages are logged.
        ConsoleLogWindow other;
        Logger::Log("while both live");
    }
    Logger::Log("after the other is gone");
    // A worker's entry is tried as well as a GUI-thread one, because the two can reach a console
    // by different routes.
    std::thread([] { Logger::Log("from a worker after the other is gone"); }).join();
    // A listener the other console left behind would run on freed memory here.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown().size() == 3; }));
    EXPECT_EQ(Shown(), QStringList({"while both live", "after the other is gone",
                                    "from a worker after the other is gone"}));
}

TEST_F(ConsoleTest, FollowsNewEntriesUnlessScrolledUp)
{
    // A row counts as visible when its centre lies inside the viewport, so one cut off slightly at
    // the edge still passes.
    const auto rowVisible = [this](int row)
    {
        const QRect rect = List()->visualRect(List()->model()->index(row, 0));
        return List()->viewport()->rect().contains(rect.center());
    };
    // At 28 pixels for a one-line row, 25 entries need about 700 pixels, more than the 500-pixel
    // window offers.
    for (int i = 0; i < 25; ++i)
    {
        Logger::LogError("error " + std::to_string(i));
    }
    // Without a scroll range every row would be visible and the checks below would prove nothing,
    // hence the fatal assertion.
    ASSERT_GT(List()->verticalScrollBar()->maximum(), 0) << "the entries fill more than the panel";
    EXPECT_TRUE(rowVisible(24)) << "the newest entry is shown";
    EXPECT_FALSE(rowVisible(0));

    // Scrolled up to read older entries, the user stays there while more arrive.
    List()->verticalScrollBar()->setValue(0);
    for (int i = 25; i < 30; ++i)
    {
        Logger::LogError("error " + std::to_string(i));
    }
    // The position must stay exactly 0: the five new rows extend the range below without moving
    // the view.
    EXPECT_EQ(List()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(rowVisible(0));

    // Back at the bottom, the list follows again.
    List()->verticalScrollBar()->setValue(List()->verticalScrollBar()->maximum());
    Logger::LogError("error 30");
    EXPECT_TRUE(rowVisible(30));
}

TEST(ConsoleWrapTest, MessagesWrapAtWordBoundariesAndOverlongWordsWhereTheLineEnds)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QString words =
        QStringLiteral("Failed to load material because the shader named in it was not compiled yet");
    // The width is taken from the first 23 characters in the same font, so the expected breaks
    // hold whatever font the platform supplies.
    const int width = metrics.horizontalAdvance(QStringLiteral("Failed to load material"));
    const QStringList lines = LogItemStyle::WrappedLines(words, font, width);
    // The text has 75 characters, over three times the 23 that set the width, so two lines cannot
    // hold it.
    ASSERT_GT(lines.size(), 2);
    // Joining with no separator gives back the original, which means each line keeps the space it
    // broke at.
    EXPECT_EQ(lines.join(QString()), words) << "nothing is lost";
    for (const QString& line : lines)
    {
        // Every line holds whole words: it ends with the space it broke at, or the message's end.
        EXPECT_TRUE(line.endsWith(QLatin1Char(' ')) || words.endsWith(line)) << line.toStdString();
        // The width is measured without that trailing space, which may hang past the edge: "Failed
        // to load material " is wider than the limit by one space.
        EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), width) << line.toStdString();
    }

    // 212 characters without a space, so breaking at word boundaries alone would leave a single
    // overlong line.
    const QString path = QStringLiteral("Assets/") + QString(200, QLatin1Char('x')) + QStringLiteral(".zmat");
    const QStringList pathLines = LogItemStyle::WrappedLines(path, font, width);
    EXPECT_GT(pathLines.size(), 1) << "a word longer than the line still wraps";
    for (const QString& line : pathLines)
    {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }
}

TEST(ConsolePathTest, PathsInTheProjectAreShownRelativeToIt)
{
    struct Case
    {
        QString message;
        QString project;
        QString shown;
    };
    // The cases cover a project path with and without a trailing slash, and two paths in one
    // message that both get shortened. "/home/me/gamer" begins with the same letters as the
    // project but is another folder and stays whole, and an empty project changes nothing.
    const Case cases[]{
        {"Failed to load /home/me/game/Assets/Red.zmat: missing key", "/home/me/game",
         "Failed to load Assets/Red.zmat: missing key"},
        {"Failed to load /home/me/game/Assets/Red.zmat", "/home/me/game/", "Failed to load Assets/Red.zmat"},
        {"Copied /home/me/game/a.png to /home/me/game/Assets/a.png", "/home/me/game",
         "Copied a.png to Assets/a.png"},
        {"Outside: /home/me/gamer/Assets/a.png", "/home/me/game", "Outside: /home/me/gamer/Assets/a.png"},
        {"No project: /home/me/game/a.png", "", "No project: /home/me/game/a.png"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ProjectRelativeText(c.message, c.project), c.shown) << c.message.toStdString();
    }
}

TEST_F(ConsoleTest, TheLevelBoxesCountTheirEntries)
{
    // The count is part of the label from the start, before anything has been logged.
    EXPECT_EQ(Box("errorFilterCheckBox")->text(), QStringLiteral("Error 0"));
    Logger::Log("log");
    Logger::LogError("error 1");
    Logger::LogError("error 2");
    Logger::LogWarning("warning");
    Logger::LogError("error 3");
    EXPECT_EQ(Box("logFilterCheckBox")->text(), QStringLiteral("Log 1"));
    EXPECT_EQ(Box("warningFilterCheckBox")->text(), QStringLiteral("Warning 1"));
    EXPECT_EQ(Box("errorFilterCheckBox")->text(), QStringLiteral("Error 3"));
    // Hidden entries still count: the count says what unchecking hides.
    QTest::mouseClick(Box("errorFilterCheckBox"), Qt::LeftButton);
    EXPECT_EQ(Box("errorFilterCheckBox")->text(), QStringLiteral("Error 3"));
    // The log is cleared directly, not with the panel's button, so the counts have to follow the
    // logger's own notice.
    Logger::ClearLogs();
    EXPECT_EQ(Box("errorFilterCheckBox")->text(), QStringLiteral("Error 0"));
}

TEST_F(ConsoleTest, TheFilterFieldShowsMatchingMessagesInAnyCase)
{
    Logger::Log("Compiled lit.hlsl");
    Logger::LogError("Failed to compile Water.hlsl");
    Logger::LogWarning("Texture brick.png is large");
    auto* field = m_console.findChild<QLineEdit*>(QStringLiteral("logSearchField"));
    ASSERT_NE(field, nullptr);
    // Keys are typed one by one, so the filter runs on each partial text. The capitals must still
    // match "hlsl" in lower case.
    QTest::keyClicks(field, QStringLiteral("HLSL"));
    EXPECT_EQ(Shown(), QStringList({"Compiled lit.hlsl", "Failed to compile Water.hlsl"}));
    QTest::mouseClick(Box("errorFilterCheckBox"), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList({"Compiled lit.hlsl"})) << "the level boxes still apply";
    // Emptying the field lifts the text filter alone: the texture warning returns, but the
    // Water.hlsl error stays hidden because its level box is still off.
    field->clear();
    EXPECT_EQ(Shown(), QStringList({"Compiled lit.hlsl", "Texture brick.png is large"}));
}

TEST_F(ConsoleTest, CtrlCCopiesTheSelectedEntriesInLoggingOrder)
{
    Logger::Log("first");
    Logger::LogWarning("second");
    Logger::LogError("third");
    QListView* list = List();
    // Qt matches shortcuts against the active window and the focused widget, so the test sets both
    // itself instead of relying on the window system.
    QApplication::setActiveWindow(&m_console);
    list->setFocus();
    QItemSelectionModel* selection = list->selectionModel();
    // Row 2 is selected before row 0, which makes the order of selection differ from the logging
    // order that the copy must follow.
    selection->select(list->model()->index(2, 0), QItemSelectionModel::Select);
    selection->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    // Emptied first, so the text found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();

    QTest::keySequence(list, QKeySequence::Copy);
    // One message per line, with no newline after the last, and the unselected "second" left out.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first\nthird"));
}

namespace
{
// A console and an asset browser over a temporary project, as the main window shows them.
class ConsoleAssetTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because ProjectPath, which the lines below build on, belongs
        // to it.
        EditorCoreFixture::SetUp();
        Logger::ClearLogs();
        std::filesystem::create_directories(Assets() / "Materials" / "Deep");
        // The space in the name matters: a search that ended a path at the first blank would stop
        // at "My".
        std::ofstream(Assets() / "Materials" / "My Red.zmat") << "{}";
        std::ofstream(Assets() / "Materials" / "Deep" / "Stone.zmat") << "{}";
        // This file really exists next to Assets, so a message naming it is refused for its place
        // and not because the file is missing.
        std::ofstream(ProjectPath() / "outside.txt") << "x";
    }

    void TearDown() override
    {
        // Runs before the base class takes its part down, in the reverse of the order in SetUp.
        Logger::ClearLogs();
        EditorCoreFixture::TearDown();
    }

    std::filesystem::path Assets() const { return ProjectPath() / "Assets"; }
    QString Project() const { return QString::fromStdString(ProjectPath().string()); }
    QString Text(const std::filesystem::path& path) const { return QString::fromStdString(path.string()); }
};
}  // namespace

TEST_F(ConsoleAssetTest, TheAssetAMessageNamesIsFoundWholeAndOnlyInsideAssets)
{
    using ZelvarEditor::GUI::QT::AssetInMessage;
    struct Case
    {
        const char* message;
        std::filesystem::path found;  // relative to Assets; empty for none
    };
    // A missing asset is passed over for the next path that exists, and a folder counts as an
    // asset. An absolute path to another Assets folder is refused even though its tail matches a
    // file here, and so are a climb out through ".." and Assets on its own.
    for (const Case& c : {
             Case{"Failed to load material Assets/Materials/My Red.zmat: missing key",
                  "Materials/My Red.zmat"},
             Case{"Cannot rename Assets/Materials/Deep/Stone.zmat to \"x\"", "Materials/Deep/Stone.zmat"},
             Case{"Moved \"Assets/Materials/Deep\" away", "Materials/Deep"},
             Case{"Assets/Missing.zmat and then Assets/Materials/My Red.zmat", "Materials/My Red.zmat"},
             Case{"built in: /opt/zelvar/Assets/Materials/My Red.zmat", ""},
             Case{"Assets/../outside.txt", ""},
             Case{"Assets/", ""},
             Case{"nothing here", ""},
         })
    {
        // Empty needs its own branch: joining an empty path to Assets() would give the folder
        // itself, not an empty string.
        const QString expected = c.found.empty() ? QString() : Text(Assets() / c.found);
        EXPECT_EQ(AssetInMessage(QString::fromUtf8(c.message), Project()), expected) << c.message;
    }
}

TEST_F(ConsoleAssetTest, DoubleClickingAMessageThatNamesAnAssetChoosesItInTheBrowser)
{
    ConsoleLogWindow console;
    AssetBrowserWindow browser(Text(Assets()), Text(Assets()));
    console.resize(400, 300);
    browser.resize(600, 400);
    console.show();
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // The full path is logged here, where most cases above use paths that begin at Assets.
    Logger::LogError("Failed to load material " + (Assets() / "Materials" / "Deep" / "Stone.zmat").string() +
                     ": missing key \"shader\"");
    Logger::Log("A message without a path");
    auto* list = console.findChild<QListView*>(QStringLiteral("logListView"));
    ASSERT_EQ(list->model()->rowCount(), 2);

    // A user's double click begins with an ordinary click, so both are sent. The rectangle is
    // worked out per call because rows may move.
    const auto doubleClick = [list](int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // The row without a path goes first, while nothing has been published yet; after the other row
    // an empty list could no longer be expected.
    doubleClick(1);
    EXPECT_TRUE(PublishedSelections().empty()) << "a message without a path chooses nothing";
    doubleClick(0);
    const std::string stone = (Assets() / "Materials" / "Deep" / "Stone.zmat").string();
    // Fatal because back() on an empty container is undefined.
    ASSERT_FALSE(PublishedSelections().empty());
    EXPECT_EQ(PublishedSelections().back(), stone);
    // The browser starts at Assets and has to open Materials/Deep by itself, which may take some
    // turns of the event loop.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return browser.CurrentFolder() == Text(Assets() / "Materials" / "Deep"); }))
        << browser.CurrentFolder().toStdString();
    auto* grid = browser.findChild<QListView*>(QStringLiteral("contentListView"));
    // Being current and being selected are separate states in Qt, and the item must have both.
    EXPECT_TRUE(QTest::qWaitFor(
        [grid]
        {
            const QModelIndex current = grid->currentIndex();
            return current.isValid() && current.data().toString() == "Stone.zmat" &&
                   grid->selectionModel()->isSelected(current);
        }));
    // Checked again after the browser has moved, since its own selection may publish too and must
    // not replace the asset with something else.
    EXPECT_EQ(PublishedSelections().back(), stone) << "the browser chose the same asset";
}
